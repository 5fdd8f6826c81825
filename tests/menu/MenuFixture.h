/*
 * Runs a real MenuSystem against a fake application that records what the menus ask of it. A
 * derived test calls StartMenu, sends input or activates items, and compares the strings from Take
 * with the calls it expects. Values the menus set also land in a Settings record, and the menus'
 * later reads are answered from that same record. StartMenu has to run before a test uses the
 * menu, and TearDown releases the menu while the objects it was given still exist.
 */
#pragma once
// The menus on a program folder of their own: content files made by the
// content writer, a graphics pack, and application services that keep a
// Settings record in memory and log every call.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu/ApplicationServices.h"
#include "menu/MenuSystem.h"
#include "settings/Settings.h"
#include "tests/content/ContentFixture.h"

// Options, control keys, account texts, sounds, orientation, match start, saving and quitting add
// a line to the log. Team paths, championship state, unlocked teams and online scores are kept
// silently, so a test has to look for those in settings, firstTeam or secondTeam, not in the
// result of Take.
class FakeServices : public ApplicationServices {
 public:
  FakeServices() { settings.SetDefaults(); }

  // All six codes go into one log line in parameter order, so a test sees a single entry such as
  // "SetControlKeys 75 76 65 66 67 68".
  void SetControlKeys(int32_t up, int32_t down, int32_t left, int32_t right, int32_t shoot,
                      int32_t pause) override {
    settings.SetControlKeys(up, down, left, right, shoot, pause);
    Log("SetControlKeys " + std::to_string(up) + " " + std::to_string(down) + " " +
        std::to_string(left) + " " + std::to_string(right) + " " + std::to_string(shoot) + " " +
        std::to_string(pause));
  }
  // The record is updated first, then the value is logged as the menu passed it:
  // SetInvertRotation(1) adds "SetInvertRotation 1". The one-value setters below work the same
  // way.
  void SetInvertRotation(int32_t v) override { settings.SetInvertRotation(v); Log("SetInvertRotation", v); }
  void SetRotationSpeed(int32_t v) override { settings.SetRotationSpeed(v); Log("SetRotationSpeed", v); }
  void SetMovementSpeed(int32_t v) override { settings.SetMovementSpeed(v); Log("SetMovementSpeed", v); }
  void SetDifficulty(int32_t v) override { settings.SetDifficulty(v); Log("SetDifficulty", v); }
  void SetMatchLength(int32_t v) override { settings.SetMatchLength(v); Log("SetMatchLength", v); }
  void SetMusicVolume(int32_t v) override { settings.SetMusicVolume(v); Log("SetMusicVolume", v); }
  void SetEffectsVolume(int32_t v) override { settings.SetEffectsVolume(v); Log("SetEffectsVolume", v); }
  // Logs the name of the call without the text. A test that cares about the text has to read it
  // back from settings.
  void SetAccountName(std::span<const char16_t> spaced) override {
    settings.SetAccountName(spaced);
    Log("SetAccountName");
  }
  void SetAccountEmail(std::span<const char16_t> spaced) override {
    settings.SetAccountEmail(spaced);
    Log("SetAccountEmail");
  }
  // Copies the path into a string of its own, so it stays readable after the caller's view has
  // ended.
  void SetFirstTeam(std::u16string_view path) override { firstTeam = path; }
  void SetSecondTeam(std::u16string_view path) override { secondTeam = path; }
  // Starts nothing; the two arguments appear in the log in the order side, championship.
  void RequestMatchStart(int32_t side, int32_t championship) override {
    Log("RequestMatchStart " + std::to_string(side) + " " + std::to_string(championship));
  }
  void StartMusic() override { Log("StartMusic"); }
  void StopMusic() override { Log("StopMusic"); }
  // Sounds are logged under short names, which tests either expect as "click" or erase to see the
  // remaining calls.
  void PlayClickSound() override { Log("click"); }
  void PlayStepSound() override { Log("step"); }
  // Asking for an orientation and setting one leave different names in the log, so a test can tell
  // which of the two the menus used.
  void RequestScreenOrientation(int32_t v) override { Log("RequestScreenOrientation", v); }
  void SetScreenOrientation(int32_t v) override { Log("SetScreenOrientation", v); }
  void Quit() override { Log("Quit"); }

  int32_t HasSavedChampionship() const override { return settings.HasSavedChampionship(); }
  std::u16string_view GetChampionshipPath() const override { return settings.GetChampionshipPath(); }
  int32_t GetGroupStage() const override { return settings.GetGroupStage(); }
  void GetGroupHeader(int32_t g, int32_t& a, int32_t& b, int32_t& c, int32_t& d,
                      int32_t& e) const override {
    settings.GetGroupHeader(g, a, b, c, d, e);
  }
  std::u16string_view GetGroupRow(int32_t g, int32_t r, int32_t& a, int32_t& b, int32_t& c,
                                  int32_t& d, int32_t& e, int32_t& f, int32_t& h,
                                  int32_t& i) const override {
    return settings.GetGroupRow(g, r, a, b, c, d, e, f, h, i);
  }
  int32_t GetKnockoutStarted() const override { return settings.GetKnockoutStarted(); }
  std::u16string_view GetQuarterFinalSlot(int32_t s, int32_t& h) const override {
    return settings.GetQuarterFinalSlot(s, h);
  }
  std::u16string_view GetSemiFinalSlot(int32_t s, int32_t& h) const override {
    return settings.GetSemiFinalSlot(s, h);
  }
  std::u16string_view GetFinalSlot(int32_t s, int32_t& h) const override {
    return settings.GetFinalSlot(s, h);
  }
  int32_t GetKnockoutLevel() const override { return settings.GetKnockoutLevel(); }
  void MarkChampionshipSaved() override { settings.MarkChampionshipSaved(); }
  void SetChampionshipPath(std::u16string_view p) override { settings.SetChampionshipPath(p); }
  void SetGroupStage(int32_t v) override { settings.SetGroupStage(v); }
  void SetGroupHeader(int32_t g, int32_t a, int32_t b, int32_t c, int32_t d, int32_t e) override {
    settings.SetGroupHeader(g, a, b, c, d, e);
  }
  void SetGroupRow(int32_t g, int32_t r, std::u16string_view p, int32_t a, int32_t b, int32_t c,
                   int32_t d, int32_t e, int32_t f, int32_t h, int32_t i) override {
    settings.SetGroupRow(g, r, p, a, b, c, d, e, f, h, i);
  }
  void SetKnockoutStarted(int32_t v) override { settings.SetKnockoutStarted(v); }
  void SetKnockoutLevel(int32_t v) override { settings.SetKnockoutLevel(v); }
  void SetQuarterFinalSlot(int32_t s, std::u16string_view p, int32_t h) override {
    settings.SetQuarterFinalSlot(s, p, h);
  }
  void SetSemiFinalSlot(int32_t s, std::u16string_view p, int32_t h) override {
    settings.SetSemiFinalSlot(s, p, h);
  }
  void SetFinalSlot(int32_t s, std::u16string_view p, int32_t h) override {
    settings.SetFinalSlot(s, p, h);
  }
  void ResetChampionship() override { settings.ResetChampionship(); }
  int32_t IsTeamUnlocked(std::u16string_view name) const override {
    return settings.IsTeamUnlocked(name);
  }
  void UnlockTeam(std::u16string_view name) override { settings.UnlockTeam(name); }
  int32_t HasTeamStats(int32_t i) const override { return settings.HasTeamStats(i); }
  std::u16string_view GetTeamStats(int32_t i, int32_t& a, int32_t& b, int32_t& c, int32_t& d,
                                   int32_t& e, int32_t& f, int32_t& g,
                                   int32_t& h) const override {
    return settings.GetTeamStats(i, a, b, c, d, e, f, g, h);
  }
  int32_t CountTeamStats() const override { return settings.CountTeamStats(); }
  void RecordOnlineScore(std::u16string_view c, std::u16string_view t, int32_t a, int32_t b,
                         int32_t d, int32_t e, int32_t f) override {
    settings.RecordOnlineScore(c, t, a, b, d, e, f);
  }
  int32_t GetOnlineScoreCount() const override { return settings.GetOnlineScoreCount(); }
  void GetOnlineScore(int32_t i, std::u16string_view& c, std::u16string_view& t, int32_t& a,
                      int32_t& b, int32_t& d, int32_t& e, int32_t& f) const override {
    settings.GetOnlineScore(i, c, t, a, b, d, e, f);
  }
  // Writes no file. The 0 is returned on every call, so a test cannot bring about another result
  // here.
  int32_t SaveSettings() override {
    Log("SaveSettings");
    return 0;
  }

  // The calls logged since the last Take, then forgotten.
  std::vector<std::string> Take() { return std::exchange(calls, {}); }

  // Public so that a test can prepare the record beforehand or check what reached it afterwards.
  Settings settings;
  // Kept in the order of the calls; tests compare whole lists, so a changed order fails them as
  // well as a missing call.
  std::vector<std::string> calls;
  std::u16string firstTeam;
  std::u16string secondTeam;

 private:
  void Log(std::string call) { calls.push_back(std::move(call)); }
  // Joins name and value with one space and passes the result to the overload above, which does
  // the appending.
  void Log(const std::string& call, int32_t value) { Log(call + " " + std::to_string(value)); }
};

class MenuFixture : public ContentFixture {
 protected:
  // Hands the menu the addresses of the services, the device and the pack. A test of online
  // screens passes its own object; the others leave it null.
  void StartMenu(OnlineScreens* online = nullptr) {
    menu_.Init(&services_, &device_, pack_.get(), online);
  }
  void TearDown() override { menu_.ReleaseMenu(); }

  // Declared before menu_, so it is destroyed after it and outlives the menu that points to it.
  FakeServices services_;
  MenuSystem menu_;
};
