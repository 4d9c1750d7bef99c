#pragma once

// The sizes every screen is laid out with, in logical pixels, named by what they are for. A screen that
// needs a size reads it here; a size used by one place only stays with that place.

namespace hl::metrics {

// Type scale: every text size of the interface.
inline constexpr double kTextTagline = 10.5; ///< a card's tagline under its name
inline constexpr double kTextOverline = 11;  ///< spaced labels over a card's content, section labels
inline constexpr double kTextCaption = 12;   ///< captions, sub-lines, hints, small buttons
inline constexpr double kTextHint = 12.5;    ///< the adjust bar's hint
inline constexpr double kTextNote = 13;      ///< dimmed bodies, short dates, card names
inline constexpr double kTextBody = 14;      ///< running text, values, secondary buttons
inline constexpr double kTextLabel = 15;     ///< row labels, buttons, list titles
inline constexpr double kTextLead = 16;      ///< emphasised lines, main dialog buttons
inline constexpr double kTextHeader = 17;    ///< the header bar's title, notice titles, the verse card
inline constexpr double kTextTitle = 18;     ///< dialog titles
inline constexpr double kTextGlyph = 19;     ///< the top bar's glyphs, the timer's title
inline constexpr double kTextSheetTitle = 20;
inline constexpr double kTextHeading = 22; ///< the calendar's day heading, large figures
inline constexpr double kTextDisplay = 24; ///< the verse sheet's verse, the month arrows
inline constexpr double kTextStepper = 30; ///< the time steppers' figures
inline constexpr double kTextClock = 40;   ///< the today sheet's clock, the closing dove
inline constexpr double kTextCountdown = 52;

// Weights, as CSS numbers them.
inline constexpr int kRegular = 400;
inline constexpr int kMedium = 500;
inline constexpr int kSemiBold = 600;
inline constexpr int kBold = 700;

// Corner radii.
inline constexpr double kRadiusToggle = 8; ///< the dock's layer toggles
inline constexpr double kRadiusStepper = 10;
inline constexpr double kRadiusCard = 12;   ///< cards, rows and secondary buttons
inline constexpr double kRadiusButton = 14; ///< the main buttons, settings cards, the today sheet's cards
inline constexpr double kRadiusNotice = 18;
inline constexpr double kRadiusSheet = 20; ///< every sheet and dialog
inline constexpr double kRadiusExport = 22;
inline constexpr double kRadiusPill = 999; ///< fully rounded

// Spacing.
inline constexpr int kGapTight = 2; ///< a line and the line under it
inline constexpr int kGapSmall = 4;
inline constexpr int kGapRow = 8;      ///< between cards, buttons and chips
inline constexpr int kGapItems = 10;   ///< between the items of a row
inline constexpr int kGapTile = 12;    ///< between a tile and its text
inline constexpr int kPadCard = 12;    ///< inside a card
inline constexpr int kPadRow = 14;     ///< inside a settings row, around a reminder
inline constexpr int kPadSheet = 20;   ///< inside a sheet, and a sheet from the window's sides
inline constexpr int kGapSection = 18; ///< above a section's title

// Controls.
inline constexpr int kTopBarHeight = 44;
inline constexpr int kGlyphButton = 36; ///< the top bar's round buttons
inline constexpr int kCloseButton = 28; ///< a sheet's "✕"
inline constexpr int kTile = 30;        ///< a glyph tile, its glyph at kTileGlyph
inline constexpr int kTileGlyph = 24;
inline constexpr int kTileLarge = 32; ///< the today sheet's tile, its glyph at kTileLargeGlyph
inline constexpr int kTileLargeGlyph = 26;
inline constexpr int kFocusRingWidth = 2;
inline constexpr int kColumnMaxWidth = 600; ///< the settings and guide column

} // namespace hl::metrics
