/*
 * Turns PNG or JPEG bytes into RGBA pixels, or into an error text that names the source.
 * readPicture checks the file and its size, reads it whole and passes the bytes to decodePicture,
 * which checks them again because it can also be called directly. Checks run from cheap to costly,
 * so a refused picture costs as little memory as possible.
 */
#include <stb/stb_image.h>

#include <fstream>
#include <system_error>

#include "platform/picture/pictures.h"

namespace platform {

namespace {

bool isPng(std::span<const std::uint8_t> b) {
  static constexpr std::uint8_t sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  return b.size() >= 8 && std::equal(sig, sig + 8, b.begin());
}

bool isJpeg(std::span<const std::uint8_t> b) {
  return b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF;
}

// A filled error is what marks a failure; size and pixels keep their empty defaults.
DecodedPicture failure(std::string_view where, const std::string& problem) {
  DecodedPicture d;
  d.error = "picture '" + std::string(where) + "' " + problem;
  return d;
}

const char* stbReason() {
  const char* r = stbi_failure_reason();
  return r ? r : "unknown";
}

}  // namespace

DecodedPicture decodePicture(std::span<const std::uint8_t> bytes, const PictureLimits& limits,
                             std::string_view where) {
  if (bytes.empty()) return failure(where, "is empty");
  // stb_image reads other formats too, so the signature check is what keeps the input to these
  // two.
  if (!isPng(bytes) && !isJpeg(bytes)) return failure(where, "is not a PNG or JPEG picture");
  // stb_image takes the length as an int, so the second bound must hold even if the configured
  // limit is larger.
  if (bytes.size() > limits.maxFileBytes || bytes.size() > static_cast<std::size_t>(INT32_MAX))
    return failure(where, "is " + std::to_string(bytes.size()) + " bytes, over the limit of " +
                              std::to_string(limits.maxFileBytes) + " bytes");
  const int length = static_cast<int>(bytes.size());
  int w = 0, h = 0, channels = 0;
  // The header alone gives the size, so an oversized picture is refused before any pixel
  // memory is taken.
  if (!stbi_info_from_memory(bytes.data(), length, &w, &h, &channels))
    return failure(where, std::string("is broken: ") + stbReason());
  if (w <= 0 || h <= 0 || w > limits.maxWidth || h > limits.maxHeight)
    return failure(where, "is " + std::to_string(w) + "x" + std::to_string(h) +
                              " pixels, over the limit of " + std::to_string(limits.maxWidth) +
                              "x" + std::to_string(limits.maxHeight));
  // The final 4 asks for four channels whatever the file holds, which the copy below counts on;
  // `channels` receives the file's own number.
  stbi_uc* px = stbi_load_from_memory(bytes.data(), length, &w, &h, &channels, 4);
  if (!px) return failure(where, std::string("is broken: ") + stbReason());
  DecodedPicture d;
  d.width = w;
  d.height = h;
  // The product is taken in size_t so that generous limits cannot overflow an int. A 4096x4096
  // picture takes 67,108,864 bytes.
  d.pixels.assign(px, px + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  stbi_image_free(px);
  return d;
}

DecodedPicture readPicture(const std::filesystem::path& file, const PictureLimits& limits,
                           std::string_view where) {
  std::error_code ec;
  auto status = std::filesystem::status(file, ec);
  if (ec || !std::filesystem::exists(status)) return failure(where, "not found");
  if (!std::filesystem::is_regular_file(status)) return failure(where, "is not a file");
  std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec) return failure(where, "cannot be read: " + ec.message());
  // Checked before the buffer is allocated, since its size comes from the file.
  if (size > limits.maxFileBytes)
    return failure(where, "is " + std::to_string(size) + " bytes, over the limit of " +
                              std::to_string(limits.maxFileBytes) + " bytes");
  std::ifstream in(file, std::ios::binary);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  // A file that shrank after its size was taken gives a short read and fails here. An empty file
  // passes and is refused by decodePicture.
  if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)))
    return failure(where, "cannot be read");
  return decodePicture(bytes, limits, where);
}

}  // namespace platform
