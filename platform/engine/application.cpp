#include "platform/engine/application.h"

#include <array>
#include <cstddef>
#include <limits>

#include "platform/app/url_opener.h"

namespace platform {

float Application::drawDistance() const {
  // Far enough at every level for the targets and the street they stand in; the lower levels
  // leave out the distant scenery, which is most of what a wide view draws.
  constexpr std::array<float, kTopQuality> kMetres = {120, 180, 260, 380, 540};
  if (qualityLevel_ >= kTopQuality) return std::numeric_limits<float>::infinity();
  return kMetres[static_cast<std::size_t>(qualityLevel_)];
}

bool Application::openUrl(std::string_view url) { return urls_ && urls_->open(url); }

const std::vector<std::string>& Application::recordedUrls() const {
  static const std::vector<std::string> none;
  return urls_ ? urls_->recorded() : none;
}

}  // namespace platform
