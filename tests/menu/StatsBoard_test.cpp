// The dot board: its list window, its texts, and where it draws its dots.
#include <gtest/gtest.h>

#include "kit/AppConfig.h"
#include "menu/StatsBoard.h"
#include "tests/menu/ChampionshipFixture.h"

namespace {

// Tests the board in three layers. The functions that move a list window and build the spaced
// texts are compared with expected values, the drawing is checked pixel by pixel in memory frames,
// and the last test sends keys and taps through a whole menu. Rows() stands for a list of a chosen
// length by answering only whether a row exists, so the window tests need no entries. The
// composition tests draw one board with unbuilt strips and again with built ones, and demand equal
// pixels.
board::RowExists Rows(int32_t count) {
  return [count](int32_t row) { return row >= 0 && row < count; };
}

// Each case gives a list length, a window and one key or tap, then the window and the exit that
// must follow. Seven rows are shown at once, so with 10 rows the top runs from 0 to 3, and with 7
// rows or fewer it stays at 0.
TEST(StatsListWindow, KeysAndTapsScrollAndSelect) {
  enum class Op { kUp, kDown, kTap };
  struct Case {
    int32_t count, top, selected;
    Op op;
    int32_t y;  // for a tap
    int32_t wantTop, wantSelected;
    bool wantMoved;
    board::ListExit wantExit;
  };
  using E = board::ListExit;
  // With 10 rows, top 0 and row 6 selected, down has to scroll, giving top 1 and row 7. With top 3
  // and row 9 no further row exists, so the key leaves for the next item and the window stays as
  // it was. Rows are 24 pixels high from y 218, so a tap at y 300 hits shown row (300 - 218) / 24
  // = 3, which is entry 6 when the top is 3. A list of 0 rows passes both keys on and ignores
  // taps.
  const Case cases[] = {
      {0, 0, 0, Op::kUp, 0, 0, 0, false, E::kToPrevious},
      {0, 0, 0, Op::kDown, 0, 0, 0, false, E::kToNext},
      {0, 0, 0, Op::kTap, 300, 0, 0, false, E::kNone},
      {7, 0, 6, Op::kDown, 0, 0, 6, false, E::kToNext},
      {7, 0, 3, Op::kDown, 0, 0, 4, true, E::kNone},
      {7, 0, 0, Op::kUp, 0, 0, 0, false, E::kToPrevious},
      {10, 0, 6, Op::kDown, 0, 1, 7, true, E::kNone},
      {10, 3, 9, Op::kDown, 0, 3, 9, false, E::kToNext},
      // Up always scrolls the top back while it can.
      {10, 3, 5, Op::kUp, 0, 2, 4, true, E::kNone},
      {10, 3, 3, Op::kUp, 0, 2, 2, true, E::kNone},
      {10, 3, 4, Op::kTap, 300, 3, 6, true, E::kNone},
      // Near the arrows the zones overlap: scroll, then pick a row.
      {10, 3, 5, Op::kTap, 220, 2, 2, true, E::kNone},
      {10, 0, 6, Op::kTap, 390, 1, 7, true, E::kNone},
      {7, 0, 6, Op::kTap, 384, 0, 6, false, E::kNone},
      {10, 0, 2, Op::kTap, 410, 0, 2, false, E::kNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " " << c.top << " " << c.selected << " op "
                                    << static_cast<int>(c.op) << " y " << c.y);
    // The list functions change this window in place; what they return tells only whether
    // something moved and whether the key leaves the list.
    board::ListWindow window{c.top, c.selected};
    board::ListMove move;
    if (c.op == Op::kUp) move = board::ListUp(window, Rows(c.count));
    if (c.op == Op::kDown) move = board::ListDown(window, Rows(c.count));
    // Only moved is taken from a tap's result, so exit keeps its default, which is the kNone that
    // the tap cases expect.
    if (c.op == Op::kTap) move.moved = board::ListTap(window, c.y, Rows(c.count)).moved;
    EXPECT_EQ(window.top, c.wantTop);
    EXPECT_EQ(window.selected, c.wantSelected);
    EXPECT_EQ(move.moved, c.wantMoved);
    EXPECT_EQ(move.exit, c.wantExit);
  }
  // Entering from below lands on the last row shown.
  EXPECT_EQ(board::LastShownRow({3, 3}, Rows(10)), 9);
  // The last row shown is top + 6 or the last row of the list, whichever comes first: row 3 of 4
  // rows. An empty list gives 0, not -1, so the result alone does not prove that the row exists.
  EXPECT_EQ(board::LastShownRow({0, 0}, Rows(4)), 3);
  EXPECT_EQ(board::LastShownRow({0, 0}, Rows(0)), 0);
}

// The first place takes all the digits that remain, so 1234 in three places becomes 12*3*4 and
// nothing is cut off. Smaller numbers are filled up with zeros, as 7 becomes 0*0*7.
TEST(StatsBoardTexts, DigitsInTheirPlacesWithSpacers) {
  EXPECT_EQ(board::HoursText(0), u"0*0*0*H");
  EXPECT_EQ(board::HoursText(7), u"0*0*7*H");
  EXPECT_EQ(board::HoursText(123), u"1*2*3*H");
  EXPECT_EQ(board::HoursText(1234), u"12*3*4*H");
  EXPECT_EQ(board::MinutesText(5), u"0*5*M");
  EXPECT_EQ(board::MinutesText(59), u"5*9*M");
  EXPECT_EQ(board::CountText(7), u"0*0*7");
  EXPECT_EQ(board::CountText(1234), u"12*3*4");
  // Integer division makes this 292, which four places fill up to 0292.
  EXPECT_EQ(board::Places(300000 / 1024, 4), u"0*2*9*2");
  EXPECT_EQ(board::Spaced(u"ABC"), u"A*B*C*");
  const std::u16string forty(40, u'x');
  // The limit counts characters before the spacers go in: 32 letters with 31 spacers between them
  // make 63. Without a limit, as in the line for ABC, the spacer after the last letter stays.
  const std::u16string cut = board::Spaced(forty, 32);
  EXPECT_EQ(cut.size(), 63u) << "32 characters, the spacer after the last dropped";
  EXPECT_EQ(cut.back(), u'x');
}

// A sprite holds bare pointers to its colour and mask surfaces, so the fixture owns them for as
// long as a test draws with them.
class StatsBoardDrawingTest : public ChampionshipFixture {
 protected:
  // Makes a sprite of one colour whose mask is one grey level. In these 16-bit pixels 0xFFFF is
  // full white and makes the sprite opaque, 0x8410 is about half in each channel and 0x4208 about
  // a quarter.
  board::Sprite Solid(uint16_t colour, int32_t w, int32_t h, uint16_t maskGrey = 0xFFFF) {
    // The pointer taken here is to the surface itself, so it stays good when the vector grows and
    // moves its unique_ptrs.
    KitSurface* surface = surfaces_.emplace_back(std::make_unique<KitSurface>(&device_)).get();
    surface->Create(surface_option::kNone, w, h);
    std::fill(surface->Pixels().begin(), surface->Pixels().end(), colour);
    KitSurface* mask = surfaces_.emplace_back(std::make_unique<KitSurface>(&device_)).get();
    mask->Create(surface_option::kNone, w, h);
    std::fill(mask->Pixels().begin(), mask->Pixels().end(), maskGrey);
    return {surface, mask};
  }
  // A member of this class is destroyed before the members of its bases, so the surfaces go before
  // the device they were created with.
  std::vector<std::unique_ptr<KitSurface>> surfaces_;
};

TEST_F(StatsBoardDrawingTest, DotsRulesArrowsAndTheBarLieAtTheirPlaces) {
  constexpr uint16_t kGreen = 0x07E0, kBlack = 0x001F, kUp = 0xF800, kDown = 0xFFE0;
  // Each sprite has its own colour, so a pixel tells which one drew it. The colour called kBlack
  // is really blue, because true black could not be told from the empty frame, whose pixels are 0.
  // After the two dots the down arrow comes before the up arrow.
  const board::Sprites sprites{Solid(kGreen, 2, 2), Solid(kBlack, 2, 2), Solid(kDown, 9, 5),
                               Solid(kUp, 9, 5)};
  // Left unbuilt, so this test pins down the dot by dot drawing that the next test compares the
  // composed lines with.
  board::DotStrips strips;
  // A bar of -1 means no bar; 2 puts it behind the third row shown, counted from 0.
  for (const int32_t bar : {-1, 2}) {
    KitSurface frame(&device_);
    frame.Create(surface_option::kNone, kScreenWidth, kScreenHeight);
    board::DrawBoard(frame, board::kStatsLayout, sprites, strips, nullptr, bar, {});
    const auto at = [&](int32_t x, int32_t y) { return frame.Pixels()[y * 640 + x]; };
    // Header rules and column rules in black dots, the first and last of each line.
    for (auto [x, y] : {std::pair{23, 195}, {617, 198}, {80, 150}, {83, 399}, {545, 150}, {548, 399}}) {
      EXPECT_EQ(at(x, y), kBlack) << x << "," << y;
    }
    // Green bands, with the 3-pixel pitch leaving a gap between dots.
    for (auto [x, y] : {std::pair{23, 201}, {617, 213}, {23, 384}, {618, 397}}) {
      EXPECT_EQ(at(x, y), kGreen) << x << "," << y;
    }
    // A dot starting at x 23 covers 23 and 24, so 25 stays empty and the next dot starts at 26.
    // Downwards it is the same: 201 and 202 are covered and 203 is bare.
    EXPECT_EQ(at(25, 201), 0);
    EXPECT_EQ(at(23, 203), 0);
    for (int32_t x : {236, 290, 341}) {
      EXPECT_EQ(at(x, 201), kUp) << x;
      EXPECT_EQ(at(x + 8, 388), kDown) << x;
    }
    // The bar behind the third shown row: five dot lines from y 267.
    EXPECT_EQ(at(23, 267), bar == 2 ? kGreen : 0);
    // The five lines lie 3 pixels apart at y 267, 270, 273, 276 and 279.
    EXPECT_EQ(at(617, 279), bar == 2 ? kGreen : 0);
    // A sixth line would start here, so this pixel must stay empty with the bar as well as without
    // it.
    EXPECT_EQ(at(23, 282), 0);
  }
}

TEST_F(StatsBoardDrawingTest, ComposedDotLinesDrawWhatEveryDotDrawsByItself) {
  // Half-transparent dots over a busy board: the blend must come out the same.
  const board::Sprites sprites{Solid(0x07E0, 2, 2, 0x8410), Solid(0x001F, 2, 2, 0x4208),
                               Solid(0xFFE0, 9, 5, 0x8410), Solid(0xF800, 9, 5)};
  board::DotStrips strips;
  // DrawBoard() draws the dots singly when it is given strips that were not built, which makes
  // this the reference.
  const board::DotStrips unbuilt;
  strips.Build(&device_, sprites);
  ASSERT_TRUE(strips.Built());
  for (const int32_t bar : {-1, 0, 6}) {
    std::array<std::vector<uint16_t>, 2> drawn;
    for (std::size_t composed = 0; composed < 2; ++composed) {
      KitSurface frame(&device_);
      frame.Create(surface_option::kNone, kScreenWidth, kScreenHeight);
      // The multiplication scatters the values, so neighbouring pixels differ and a blend with the
      // wrong pixel, or one done twice, shows. The value depends on i alone, so both passes start
      // from the same background.
      for (std::size_t i = 0; i < frame.Pixels().size(); ++i) frame.Pixels()[i] = static_cast<uint16_t>(i * 2654435761u >> 7);
      board::DrawBoard(frame, board::kStatsLayout, sprites, composed != 0 ? strips : unbuilt,
                       nullptr, bar, {});
      drawn[composed].assign(frame.Pixels().begin(), frame.Pixels().end());
    }
    // Comparing inside EXPECT_TRUE keeps a failure from printing two whole frames of numbers.
    EXPECT_TRUE(drawn[0] == drawn[1]) << bar;
  }
  // Opaque dots, drawn as keyed copies, give the same too.
  const board::Sprites opaque{Solid(0x07E0, 2, 2), Solid(0xF81F, 2, 2), sprites.arrowDown,
                              sprites.arrowUp};
  // The same strips are built again, so nothing of the half-transparent lines may be left in them.
  strips.Build(&device_, opaque);
  ASSERT_TRUE(strips.Built());
  EXPECT_EQ(strips.Band().mask, nullptr);
  std::array<std::vector<uint16_t>, 2> drawn;
  for (std::size_t composed = 0; composed < 2; ++composed) {
    KitSurface frame(&device_);
    frame.Create(surface_option::kNone, kScreenWidth, kScreenHeight);
    for (std::size_t i = 0; i < frame.Pixels().size(); ++i) frame.Pixels()[i] = static_cast<uint16_t>(i * 40503u);
    board::DrawBoard(frame, board::kStatsLayout, opaque, composed != 0 ? strips : unbuilt, nullptr, 3, {});
    drawn[composed].assign(frame.Pixels().begin(), frame.Pixels().end());
  }
  EXPECT_TRUE(drawn[0] == drawn[1]);
  // Dots wider than their pitch would overlap: no strips then.
  strips.Build(&device_, {Solid(0x07E0, 4, 2), sprites.blackDot, sprites.arrowDown, sprites.arrowUp});
  // A dot 4 pixels wide does not fit the pitch of 3. The strips were built just before, so the
  // refused build must also give up the older lines, or the board would be drawn with dots of
  // another set.
  EXPECT_FALSE(strips.Built());
}

TEST_F(StatsBoardDrawingTest, ComposedTextRunsDrawWhatTheFontDrawsGlyphByGlyph) {
  UseDefaultPictures();
  KitFont font(&device_);
  ASSERT_EQ(font.CreateFromArchive(surface_option::kNone, pack_->GetArchive(), u"/Data/font_1.png"), 0);
  // The list holds capitals, digits and signs but no lower-case letters, so the two z's further
  // down have no glyph.
  ASSERT_EQ(font.Build(u"* @!?+-=,.:|0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ", 0xFF00FF, 0, nullptr), 0);
  const board::Sprites sprites{Solid(0x07E0, 2, 2), Solid(0x001F, 2, 2), Solid(0xFFE0, 9, 5),
                               Solid(0xF800, 9, 5)};
  board::DotStrips strips;
  const board::DotStrips unbuilt;
  strips.Build(&device_, sprites);
  // Only four cells get a text; the others stay empty and must draw nothing in either way.
  std::array<board::RowTexts, 2> rows;
  rows[0][0] = board::Spaced(u"ABC");
  rows[0][1] = board::HoursText(1234);
  rows[1][0] = board::Spaced(u"Q?Z");  // '?' and a lower-case letter: glyphs the font may lack
  // The text of a negative count is not pinned down here. It only has to come out the same on both
  // ways of drawing.
  rows[1][8] = board::CountText(-5) + u"zz";
  std::array<std::vector<uint16_t>, 3> drawn;
  for (std::size_t pass = 0; pass < 3; ++pass) {
    KitSurface frame(&device_);
    frame.Create(surface_option::kNone, kScreenWidth, kScreenHeight);
    for (std::size_t i = 0; i < frame.Pixels().size(); ++i) frame.Pixels()[i] = static_cast<uint16_t>(i * 2654435761u >> 9);
    // Glyph by glyph, then composed twice: first made, then from the runs kept.
    board::DrawBoard(frame, board::kStatsLayout, sprites, pass == 0 ? unbuilt : strips, &font, 1, rows);
    drawn[pass].assign(frame.Pixels().begin(), frame.Pixels().end());
  }
  EXPECT_TRUE(drawn[0] == drawn[1]);
  // The third frame comes from the runs that the second pass left in the strips, so a run that was
  // drawn correctly but kept wrongly fails only here.
  EXPECT_TRUE(drawn[0] == drawn[2]);
}

TEST_F(StatsBoardDrawingTest, TheStatsScreenTakesKeysAndTapsOnItsList) {
  MakeContent(2, 8);
  StartMenu();
  // Ten entries are three more than the list shows, so it has room to scroll.
  for (int32_t n = 0; n < 10; ++n) {
    services_.settings.RecordMatchResult(U16("Teams\\X" + std::to_string(n) + "_TEAM.DAT"), u"XXX", 10, 1, 0, 1, 2);
  }
  menu_.SetScreen(ScreenId::kStats);
  EXPECT_EQ(menu_.SelectedItem(), 2);
  const KeyList keys;
  // Take() hands over the sounds recorded so far and empties the record, so the next check sees
  // only the clicks of the two keys.
  services_.Take();
  // Up from BACK enters the list on the last row shown.
  menu_.OnKeyUp(keys.up, keys);
  EXPECT_EQ(menu_.SelectedItem(), 1);
  EXPECT_EQ(menu_.StatsSelectedRow(), 6);
  menu_.OnKeyUp(keys.down, keys);
  EXPECT_EQ(menu_.StatsSelectedRow(), 7);
  EXPECT_EQ(menu_.StatsTopRow(), 1);
  EXPECT_EQ(services_.Take(), (std::vector<std::string>{"click", "click"}));
  menu_.OnKeyDown(keys.start, keys);
  menu_.OnKeyUp(keys.start, keys);
  EXPECT_EQ(menu_.CurrentScreen(), ScreenId::kStats) << "the action key does nothing in the list";
  // A tap on the fourth row shown picks entry top + 3, silently.
  menu_.OnStylusDown(300, 218 + 3 * 24 + 5);
  // The tap lies at y 218 + 72 + 5 = 295, five pixels into the row, and the top is still 1 from
  // the key before, hence entry 4.
  menu_.OnStylusUp(300, 218 + 3 * 24 + 5);
  EXPECT_EQ(menu_.StatsSelectedRow(), 4);
  EXPECT_TRUE(services_.Take().empty());
  // Opening the screen again starts from the first entry.
  menu_.SetScreen(ScreenId::kStats);
  EXPECT_EQ(menu_.StatsTopRow(), 0);
  EXPECT_EQ(menu_.StatsSelectedRow(), 0);
}

}  // namespace
