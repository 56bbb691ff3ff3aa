/*
 * Checks the texts and the scene set-up that go with a mission: briefing and thank-you messages
 * typed with a narrator's voice, the description bar with its typing sound, the intro and enemy
 * groups, and the splitting of strings into characters. GlobalScripts::CurrLevelIndex is the
 * shared input that picks text, voice and objects, so the tests set it before the build, frame or
 * call that reads it. The fixtures create a component and fill its references inside one
 * engine.build call. The tests then advance time by hand, in real seconds, while the briefing's
 * waits follow the engine's time scale.
 */
#include "levels/mission_texts.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include "levels/mission_controller.h"
#include "levels/objective_handler.h"
#include "levels/text_reading.h"
#include "levels/text_reading_success.h"
#include "levels/typing_text.h"
#include "levels_fixture.h"
#include "platform/audio/audio.h"

namespace sniper::testing {
namespace {

using platform::GameObject;
using ::testing::ElementsAre;

// A binary fraction, so that frame times add up exactly; a wait may overrun by one frame.
constexpr double kFrame = 1.0 / 1024;

// The texts are compared character by character, odd spacing included, and run times below depend
// on their lengths: kGrace has 176 characters, kThanksGrace 88 and kThanksDavid 61.
const std::string kGrace =
    "Welcome commander !.... it's me Grace in this mission you need to clear up the town from the "
    "Criminals... Be cautious commander..! We don't wanna lose our most skilled officer.";
const std::string kDavid =
    "Welcome Major ...! it's me David assisting you in this mission you need to clear up the TOWN "
    "from the terrorists. Be cautious Major ..! We don't wanna lose our talented commander.";
const std::string kThanksGrace =
    "Much grateful Commander!! .. We are Proud of You , YOU saved our Officer SUccessfully..!";
const std::string kThanksDavid = "Thank You Major!! .. For Saving our Commander SUccessfully..!";

class TextsTest : public LevelsFixture {
 protected:
  // The label, the two voices (inactive) and the typing component, brought to life together.
  template <class Typing>
  Typing& makeTyping(const std::string& before = "") {
    // The references are filled before build returns, because TextReading has already switched its
    // voice on by then. The voices start inactive, so an active one was switched on by the
    // component.
    Typing* made = nullptr;
    engine.build([&] {
      GameObject& o = object("Briefing");
      Typing& t = o.addComponent<Typing>();
      t.thisText = &label("Label");
      t.thisText->setText(before);
      for (const char* voice : {"Voice0", "Voice1"}) {
        GameObject& v = object(voice);
        v.setActive(false);
        t.sounds.push_back(&v);
      }
      made = &t;
    });
    return *made;
  }
  // The lookup by name passes over inactive objects, so a found voice is an active one. An index
  // other than 0 means Voice1.
  bool voiceOn(int i) { return engine.find(i == 0 ? "Voice0" : "Voice1") != nullptr; }
};

struct BriefingCase {
  int mission;
  std::string message;
  int voice;
  double delay;
};

class Briefing : public TextsTest, public ::testing::WithParamInterface<BriefingCase> {};

TEST_P(Briefing, TypesTheNarratorsMessageAtItsPaceWhileItsVoicePlays) {
  const BriefingCase& c = GetParam();
  GlobalScripts::CurrLevelIndex = c.mission;
  TextReading& reading = makeTyping<TextReading>("> ");
  EXPECT_TRUE(voiceOn(c.voice));
  EXPECT_FALSE(voiceOn(1 - c.voice));
  double full = c.delay * static_cast<double>(c.message.size());
  // Stops two characters early. For kGrace at 0.042 s that is 7.308 s of 7.392 s.
  run(full - 2 * c.delay, kFrame);
  std::string partial = reading.thisText->text();
  EXPECT_LT(partial.size(), c.message.size() + 2);
  // partial includes the two characters of the prefix, so up to eight message characters may still
  // be missing: two from stopping early, the rest from waits that overrun. For kGrace, 176
  // overruns of at most 1/1024 s add up to about 0.17 s, or four characters.
  EXPECT_GE(partial.size(), c.message.size() - 6) << "typed at its own pace";
  EXPECT_EQ(partial, "> " + c.message.substr(0, partial.size() - 2));
  // Adds the two delays held back and one frame for each character, the most that the overruns can
  // add up to.
  run(2 * c.delay + kFrame * static_cast<double>(c.message.size()), kFrame);
  EXPECT_EQ(reading.thisText->text(), "> " + c.message);
}

// Message, voice and pace belong together: kGrace goes with voice 0 and 0.042 s, kDavid with voice
// 1 and 0.075 s.
INSTANTIATE_TEST_SUITE_P(Narrators, Briefing,
                         ::testing::Values(BriefingCase{0, kGrace, 0, 0.042},
                                           BriefingCase{3, kDavid, 1, 0.075},
                                           BriefingCase{9, kGrace, 0, 0.042},
                                           BriefingCase{8, kDavid, 1, 0.075}));

TEST_F(TextsTest, TheBriefingHaltsWhileTheGameIsPausedAndGoesOnAfter) {
  GlobalScripts::CurrLevelIndex = 4;
  TextReading& reading = makeTyping<TextReading>();
  engine.time().timeScale = 0;
  // 10 real seconds would be enough for the whole message, which needs about 7.4 s, so an empty
  // label shows that the waits stand still at scale 0.
  run(10, 0.01);
  EXPECT_EQ(reading.thisText->text(), "");
  engine.time().timeScale = 1;
  run(176 * (0.042 + kFrame), kFrame);
  EXPECT_EQ(reading.thisText->text(), kGrace);
}

TEST_F(TextsTest, ThankYouTypesOnlyWhenAskedAndOnlyForMissionsWithANarrator) {
  GlobalScripts::CurrLevelIndex = 6;
  TextReading_Success& thanks = makeTyping<TextReading_Success>();
  // Unlike the briefing, this component must stay silent until textForSuccess is called.
  run(1);
  EXPECT_EQ(thanks.thisText->text(), "");
  EXPECT_FALSE(voiceOn(1));
  thanks.textForSuccess();
  run(61 * (0.075 + kFrame), kFrame);
  EXPECT_EQ(thanks.thisText->text(), kThanksDavid);
  EXPECT_TRUE(voiceOn(1));

  GlobalScripts::CurrLevelIndex = 5;
  // Typing adds to what the label holds, so it is emptied before the second message. The same
  // component now types the other narrator's text, which shows that the mission is read at each
  // call.
  thanks.thisText->setText("");
  thanks.textForSuccess();
  run(88 * (0.042 + kFrame), kFrame);
  EXPECT_EQ(thanks.thisText->text(), kThanksGrace);
}

TEST_F(TextsTest, MissionsBeyondNineTypeNothingAndPlayNoVoice) {
  GlobalScripts::CurrLevelIndex = 10;
  TextReading& reading = makeTyping<TextReading>("kept");
  // This second component gets neither a label nor voices here, so for mission 10 the call has to
  // end without needing them.
  reading.gameObject().addComponent<TextReading_Success>().textForSuccess();
  run(20, 0.05);
  EXPECT_EQ(reading.thisText->text(), "kept");
  EXPECT_FALSE(voiceOn(0));
  EXPECT_FALSE(voiceOn(1));
}

class DescriptionTest : public TextsTest {
 protected:
  // The label starts disabled and holds "old", so a test can tell a bar that was left alone from
  // one that was enabled and rewritten.
  TypingText& makeBar(float pause = 0.01f) {
    TypingText* made = nullptr;
    engine.build([&] {
      GameObject& o = object("DialogBar");
      TypingText& t = o.addComponent<TypingText>();
      t.TimePause = pause;
      t.DlgBar_Text = &label("BarLabel");
      t.DlgBar_Text->setText("old");
      t.DlgBar_Text->setEnabled(false);
      auto& sound = object("TypeSound").addComponent<platform::AudioSource>();
      sound.setClip(platform::makeAudioClip("type", 0.05));
      // Without this the source could play by itself when it comes to life, and typePlays would
      // count that as a typed character.
      sound.setPlayOnAwake(false);
      t.TypeSound = &sound;
      made = &t;
    });
    return *made;
  }
  int typePlays() {
    int n = 0;
    // The history holds requests of several kinds; each comparison adds 1 for a Play and 0 for
    // another kind.
    for (const auto& r : engine.module<platform::Audio>().history())
      n += r.kind == platform::AudioRequestKind::Play;
    return n;
  }
};

TEST_F(DescriptionTest, TypesTheMissionsDescriptionWithASoundPerCharacter) {
  GlobalScripts::CurrLevelIndex = 3;
  TypingText& bar = makeBar();
  engine.time().timeScale = 0;  // a paused game: the bar sets it back to 1
  engine.step(0.01);
  EXPECT_EQ(engine.time().timeScale, 1);
  EXPECT_TRUE(bar.DlgBar_Text->enabled());
  // The first frame replaces the old text with the first character instead of adding to it.
  EXPECT_EQ(bar.DlgBar_Text->text(), "A");
  run(2);
  EXPECT_EQ(bar.DlgBar_Text->text(), "After robbing a bank, robbers are hiding in a building");
  // The description has 54 characters, and spaces sound as well.
  EXPECT_EQ(typePlays(), 54);
}

TEST_F(DescriptionTest, EveryMissionHasItsDescriptionAndOthersLeaveTheBarAlone) {
  // Indexed by mission, so the order matters. The trailing space in entry 4 is part of the
  // expected text.
  const char* const expected[] = {
      "Terrorist attacked and captured the city building you are the most experienced commando "
      "for counter operations",
      "We got information from the last mission that terrorists are hiding in jungle and "
      "planning for the huge attack. Attack and kill them before they launch an attack.",
      "We got intel from our source that terrorists established a camp where they Plan "
      "terrorist missions",
      "After robbing a bank, robbers are hiding in a building",
      "Gangsters shot innocent people, now gangsters are hiding in the jungle ",
      "Terrorists attacked and get control of a part of city.",
      "Dangerous criminals are gathered to attack city prison and free their leader",
      "Extremist goons are getting the huge supply of explosives in the jungle.",
      "Criminal Attackers attacked weapon depot. Kill them before they get hands on advance "
      "weapons",
      "Terrorist Leader hides himself in a secure location. Infiltrate and kill the Leader of "
      "terrorists.",
  };
  // The first index past the ten descriptions: the label keeps its text, stays disabled, and no
  // sound is played.
  GlobalScripts::CurrLevelIndex = 10;
  TypingText& bar = makeBar(0);
  run(1);
  EXPECT_EQ(bar.DlgBar_Text->text(), "old");
  EXPECT_FALSE(bar.DlgBar_Text->enabled());
  EXPECT_EQ(typePlays(), 0);

  for (int mission = 0; mission < 10; ++mission) {
    GlobalScripts::CurrLevelIndex = mission;
    TypingText& fresh = makeBar(0);
    // Even with a pause of 0 the text needs frames to appear. 2.5 s gives about 250 frames of 0.01
    // s, enough for the longest description, 162 characters, at one per frame.
    run(2.5);
    EXPECT_EQ(fresh.DlgBar_Text->text(), expected[mission]) << "mission " << mission;
  }
}

class MissionControllerTest : public LevelsFixture {
 protected:
  // intros sets the length of both IntroLevels and EnemyinLevels. Intros start active and enemy
  // groups inactive, because the controller switches the former off and the latter on. There are
  // only two statements whatever the count, so that a test can run past their end.
  MissionController& makeController(int intros) {
    MissionController* made = nullptr;
    engine.build([&] {
      GameObject& o = object("Missionhandler");
      MissionController& m = o.addComponent<MissionController>();
      for (int i = 0; i < intros; ++i)
        m.IntroLevels.push_back(&object("Intro " + std::to_string(i)));
      for (int i = 0; i < intros; ++i) {
        m.EnemyinLevels.push_back(&object("Enemies " + std::to_string(i)));
        m.EnemyinLevels.back()->setActive(false);
      }
      m.Levels = {"Statement 0", "Statement 1"};
      m.missionstatement = &label("Statement");
      GameObject& h = object("Handler");
      ObjectiveHandler& handler = h.addComponent<ObjectiveHandler>();
      handler.players = &object("Player");
      // Thirteen levels give missions 0 to 12 a first objective, so mission 12 can miss the intro
      // and enemy arrays and still have its objective applied.
      handler.AllObjectives.resize(13);
      for (Level& level : handler.AllObjectives) {
        Objective first;
        first.Use = true;
        // Every level has its own object named "Shown", so finding an active one tells that a
        // level's list was applied, not which level's.
        first.AsociatedObjectsToEnable = {&object("Shown")};
        first.AsociatedObjectsToEnable.back()->setActive(false);
        level.All.push_back(first);
      }
      made = &m;
    });
    return *made;
  }
  bool active(const std::string& name) { return engine.find(name) != nullptr; }
};

TEST_F(MissionControllerTest, TheIntroSwitchesOffOnlyThePreviousMissionsSetUp) {
  GlobalScripts::CurrLevelIndex = 3;
  MissionController& m = makeController(10);
  engine.time().timeScale = 0.5;
  engine.step(0.01);
  // Mission 3 switches off entry 2 alone: the intro of mission 1 stays active, as does its own.
  EXPECT_FALSE(active("Intro 2"));
  EXPECT_TRUE(active("Intro 3"));
  EXPECT_TRUE(active("Intro 1"));
  EXPECT_TRUE(active("Shown")) << "the first objective's enable list is applied";
  EXPECT_EQ(engine.time().timeScale, 1);

  m.selectlevel();
  EXPECT_TRUE(active("Enemies 3"));
  EXPECT_FALSE(active("Enemies 2"));
  m.missionstatement->setText("unchanged");
  // Mission 3 lies past the two statements. The text is kept and, as the last check of this test
  // shows, no error is logged.
  m.selectlevelstart();
  EXPECT_EQ(m.missionstatement->text(), "unchanged") << "only two statements";
  GlobalScripts::CurrLevelIndex = 1;
  m.selectlevelstart();
  EXPECT_EQ(m.missionstatement->text(), "Statement 1");
  EXPECT_THAT(errors(), ::testing::IsEmpty());
}

TEST_F(MissionControllerTest, AMissionBeyondTheArraysIsAnErrorAndTheRestGoesOn) {
  GlobalScripts::CurrLevelIndex = 12;
  MissionController& m = makeController(10);
  engine.step(0.01);
  m.selectlevel();
  // Mission 12 touches two intro entries, the previous one (11) and its own, and each gives its
  // own error. selectlevel then adds the third.
  EXPECT_THAT(
      errors(),
      ElementsAre(
          "MissionController on 'Missionhandler': IntroLevels has no entry 11 (it has 10)",
          "MissionController on 'Missionhandler': IntroLevels has no entry 12 (it has 10)",
          "MissionController on 'Missionhandler': EnemyinLevels has no entry 12 (it has 10)"));
  EXPECT_TRUE(active("Shown"));
}

// A stored mission index below zero (a damaged preference) reads before no array.
TEST_F(MissionControllerTest, AMissionBelowZeroReadsNoArrayAndLeavesTheStatementAlone) {
  // The lowest int is included because the previous mission's index, mission - 1, cannot be
  // computed from it without signed overflow, which is undefined in C++.
  for (int mission : {-1, std::numeric_limits<int>::min()}) {
    GlobalScripts::CurrLevelIndex = mission;
    MissionController& m = makeController(10);
    engine.step(0.01);
    m.missionstatement->setText("unchanged");
    m.selectlevelIntro();
    m.selectlevel();
    m.selectlevelstart();
    EXPECT_EQ(m.missionstatement->text(), "unchanged") << mission;
    // Contains is used because the other calls log errors of their own. Unlike an index past the
    // end, a negative one is reported by selectlevelstart.
    EXPECT_THAT(errors(), ::testing::Contains("MissionController on 'Missionhandler': Levels has "
                                              "no entry " +
                                              std::to_string(mission) + " (it has 2)"));
    for (const auto& intro : m.IntroLevels) EXPECT_TRUE(intro->activeSelf());
    // Each pass starts with an empty log, so the second is judged by its own errors.
    engine.log().clearCapture();
  }
}

TEST_F(MissionControllerTest, ThePraiseIsGoodWorkOneTimeInThree) {
  MissionController& m = makeController(1);
  int good = 0;
  for (int i = 0; i < 300; ++i) {
    std::string praise = m.GetMissionText(i);
    // The two phrases differ in the space before the exclamation mark, and that difference is
    // expected.
    ASSERT_TRUE(praise == "Good Work !" || praise == "Nice Work!") << praise;
    good += praise == "Good Work !";
  }
  // One in three of 300 calls is 100 on average, with a standard deviation of about 8. The
  // accepted range of 71 to 129 is wide enough for chance, yet excludes an even split of about
  // 150.
  EXPECT_GT(good, 70);
  EXPECT_LT(good, 130);
}

}  // namespace
}  // namespace sniper::testing

namespace sniper::testing {
namespace {

TEST(TypedCharacters, AreWholeUtf8SequencesAndStrayBytesStandAlone) {
  // The input holds a one-byte, a two-byte and a three-byte sequence, then 0xFF, which cannot
  // start a UTF-8 sequence and becomes an entry of its own.
  EXPECT_THAT(splitCharacters("a\xC3\xA9\xE2\x82\xAC\xFF"),
              ElementsAre("a", "\xC3\xA9", "\xE2\x82\xAC", "\xFF"));
  // 0xE2 announces three bytes but only two are there, so each becomes its own entry. No byte is
  // dropped, and joining the parts gives the input back.
  EXPECT_THAT(splitCharacters("\xE2\x82"), ElementsAre("\xE2", "\x82")) << "a cut sequence";
}

}  // namespace
}  // namespace sniper::testing
