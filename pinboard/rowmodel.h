// The list control's retained model: the rows as records of their labels, shapes and
// lines, the style templates, the public fields, and every operation on them (adding,
// removal, selection, the queried row, field access, mouse and key handling). No window
// system here: the control feeds it input and draws what it holds, and tests drive it
// directly with a measurer of fixed widths.
//
// Row i (from 1) is rows()[i]; rows()[0] is the template row whose parts every new row
// copies. Positions are pixels on the list surface (`picFaves`), whose Top is the scroll
// offset (0 or negative).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace controls {
class Ticker;
class TickSource;
} // namespace controls

namespace pinboard {

// A numbered run-time error of a member, as the host's error trap shows it.
class ControlError : public std::runtime_error {
public:
    ControlError(long number, std::wstring description)
        : std::runtime_error("list control error"), number_(number), description_(std::move(description))
    {
    }
    long number() const { return number_; }
    const std::wstring& description() const { return description_; }

private:
    long number_;
    std::wstring description_;
};

inline constexpr long kErrOverflow = 6;
inline constexpr long kErrOutOfMemory = 7;
inline constexpr long kErrTypeMismatch = 13;
inline constexpr long kErrMissingElement = 340;
ControlError MissingElementError(long index);
ControlError OverflowError();
ControlError TypeMismatchError();

// A list holds at most this many rows (row numbers are 16-bit).
inline constexpr int kMaxRows = 32767;

// Colours are numbers with red in the low byte.
namespace design {
inline constexpr uint32_t kListBack = 16709097;          // FEF5E9, also the "..." label's back colour
inline constexpr uint32_t kSelectedBorder = 9069892;     // 8A6544
inline constexpr uint32_t kSelectedTitleBack = 13144648; // C89248
inline constexpr uint32_t kSelectedHostBack = 10972486;  // A76D46
inline constexpr uint32_t kHostBack = 16442039;          // FAE2B7
inline constexpr uint32_t kHostText = 10972486;
inline constexpr uint32_t kTitleText = 10972486;
inline constexpr uint32_t kSelectedTitleText = 16442039;
inline constexpr uint32_t kSelectedHostText = 16709097;
inline constexpr uint32_t kPlayedText = 16576; // 0040C0
inline constexpr uint32_t kPlayedBorder = 16576;
inline constexpr double kFontPoints = 8.25;
inline constexpr wchar_t kFontName[] = L"Arial";
inline constexpr int kLabelHeight = 14; // pixels at 96 dots per inch
inline constexpr int kHostLength = 110;
} // namespace design

inline constexpr wchar_t kEllipsis[] = L"...";
inline constexpr wchar_t kMarked[] = L"I";

struct FontKey {
    std::wstring name;
    bool bold = false;
    bool italic = false;
    double points = design::kFontPoints;
};

// Widths of texts on one line in a font, in pixels.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    virtual double TextWidth(std::wstring_view text, const FontKey& font) = 0;
};

// What the selection routines copy between labels.
struct TextLook {
    std::wstring fontName = design::kFontName;
    bool bold = false;
    bool italic = false;
    uint32_t foreColor = 0;
};

struct Label {
    std::wstring caption;
    std::wstring tag;
    double left = 0, top = 0, width = 0, height = 0;
    bool visible = false;
    bool autoSize = false;  // width follows the caption
    bool rightAlign = false;
    bool opaque = false;
    uint32_t backColor = 0; // drawn only when opaque
    TextLook look;
    double points = design::kFontPoints;
    FontKey font() const { return {look.fontName, look.bold, look.italic, points}; }
};

struct Shape {
    double left = 0, top = 0, width = 0, height = 0;
    bool visible = false;
    bool filled = true;
    bool bordered = true;
    uint32_t fillColor = 0;
    uint32_t borderColor = 0;
};

struct Line {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool visible = false;
    uint32_t color = 0;
};

struct Row {
    Label lblItem;   // number "n. "; Tag: password
    Label lblIme;    // title; Tag: game type
    Label lblBorder; // host text; Tag: host
    Label lblSpot;   // "..."
    Label lblIzbor;  // click overlay; Tag: "I" while marked
    std::wstring toolTip; // the overlay's tooltip text
    Shape shpSelected;
    Shape shpSelBorder;
    Line line1, line2, lineUp1;
    bool marked() const { return lblIzbor.tag == kMarked; }
};

// The list surface `picFaves`.
struct Surface {
    double top = 0;
    double width = 0;
    double height = 0;
    bool visible = false;
    uint32_t backColor = design::kListBack;
};

// The drag marker `pic1`.
struct DragMarker {
    double top = 0;
    bool visible = false;
};

// A picture of the scroller: its place in its parent, size and visibility.
struct Box {
    double left = 0, top = 0, width = 0, height = 0;
    bool visible = false;
    bool contains(double x, double y) const
    {
        return visible && x >= left && x < left + width && y >= top && y < top + height;
    }
};

// One sprite of the skin sheet: its size, and the top-left corners of its normal and its
// pressed look in the sheet.
struct Sprite {
    int width = 0, height = 0;
    int x = 0, y = 0;
    int xd = 0, yd = 0;
};

// The sprites the scroller is drawn from, as the host's skin fields give them.
struct ScrollSkin {
    Sprite track;       // Ozadje, tiled down the track
    Sprite thumbBody;   // DrsnikOzadje, tiled down the thumb
    Sprite thumbTop;    // DrsnikGor
    Sprite thumbBottom; // DrsnikDol
    Sprite up;          // Gor
    Sprite down;        // Dol
};

// Track and thumb body are rendered once as strips this tall; taller parts show nothing
// below it.
inline constexpr int kStripHeight = 1700;

// The skinned scroller: the panel `picScroll` at the control's right edge (client
// coordinates), the arrows `PicGor` and `PicDol` and the track `PicPoljeDrsnika` in the
// panel, the thumb `PicDrsnik` in the track (its top is the thumb position P, its height
// H), and the looks and press state of its parts.
struct Scroller {
    Box picScroll;
    Box PicGor, PicDol;
    Box PicPoljeDrsnika;
    Box PicDrsnik;
    double capBottomTop = 0;      // the bottom caps' top inside the thumb
    bool gorPressed = false;      // the up arrow shows its pressed look
    bool dolPressed = false;
    bool drsnikPressed = false;   // the pressed thumb `PicDrsnikD` is shown
    double trackPressY = 0;       // where the track was pressed (its Tag), 0 when released
    int DrsnikGrabY = 0;          // where the thumb was grabbed
    bool rendered = false;        // GUI has run
    ScrollSkin skin;              // the sprites GUI rendered
};

// The parts of the scroller that take the mouse.
enum class ScrollPart { None, Up, Down, Track, Thumb };

// A rectangle with real coordinates (where a picture is drawn).
struct RectF {
    double left = 0, top = 0, width = 0, height = 0;
    friend bool operator==(const RectF&, const RectF&) = default;
};

// What the model tells the control that holds it. Events are raised synchronously; the
// model re-checks its rows after each one, since a handler may change the list.
class ModelEvents {
public:
    virtual ~ModelEvents() = default;
    virtual void RaiseQuery(const std::wstring& gameType) = 0;
    virtual void RaiseReQuery() = 0;
    virtual void RaiseShowMenu() = 0;
    virtual void RaiseDurationChange(int32_t& newDuration) = 0;
    // The list surface moved and a locked background picture must be painted again.
    virtual void ListScrolled() {}
    // Something shown changed.
    virtual void Changed() {}
};

class RowModel {
public:
    // `labelHeight`: the row labels' height in pixels (14 at 96 dots per inch); the row
    // pitch is two more.
    RowModel(TextMeasurer& measurer, ModelEvents& events, int labelHeight = design::kLabelHeight);
    ~RowModel();
    RowModel(const RowModel&) = delete;
    RowModel& operator=(const RowModel&) = delete;

    // Where the scroller's repeat timer `tmrScroll` gets its ticks. Without a source the
    // timer keeps its state but never fires.
    void UseTicks(controls::TickSource& source);

    // The control's client size in pixels: lays out the list surface and the scroller.
    void SetControlSize(double width, double height);
    double ControlWidth() const { return controlWidth_; }
    double VisibleHeight() const { return controlHeight_; }
    int Pitch() const { return labelHeight_ + 2; }
    int LabelHeight() const { return labelHeight_; }

    // Public fields, in declaration order.
    bool GU = false;
    int16_t VelikostVrstice = 0;
    int16_t Selected = 0;
    int16_t Querying = 0;
    int32_t PoložajZgoraj = 0;
    int16_t hostLength = design::kHostLength;
    bool AShowScroller = false;
    int16_t bDrsnikMiniVišina = 0;
    bool DrsnikScale = false;
    bool MultiSelect = false;
    int16_t NačinMultiSelect = 0;
    int16_t prvaMultiSelect = 0;
    bool ZačetMS = false;
    bool NePredvajaj = false;
    int32_t SkupenČasSekund = 0;
    std::wstring gGameType, gPassWord, gTitle, gHostName;

    int16_t ListCount() const { return static_cast<int16_t>(rows_.size() - 1 - gone_); }
    bool IsRow(long index) const { return index >= 1 && index <= ListCount(); }
    // `Selected` and `Querying` as the control uses them: 0 when they name no row.
    int CurrentRow() const { return IsRow(Selected) ? Selected : 0; }
    int QueriedRow() const { return IsRow(Querying) ? Querying : 0; }

    // Rows and surfaces, for the painter and for tests.
    const std::vector<Row>& rows() const { return rows_; }
    const Row& row(int index) const { return rows_.at(static_cast<size_t>(index)); }
    Surface picFaves;
    DragMarker pic1;
    Scroller scroller;
    // Style templates: selected (A) and queried (B) looks, and the queried-row frame.
    TextLook lblItemA, lblImeA, lblBorderA;
    Shape shpSelBorderA;
    TextLook lblItemB, lblImeB, lblBorderB;
    Shape shpSelBorderB;

    // Rows: adding, removal and editing.
    void AddItem(const std::wstring& gameType, const std::wstring& passWord, const std::wstring& hostName,
                 const std::wstring& serverName);
    void Clear();
    void Remove(long index);
    void MultiIzbris();
    void RefreshTitle(const std::wstring& title, long index);
    void RefreshPassword(const std::wstring& passWord, long index);

    // Selection and the queried row.
    void SelectIndex(long index);
    void MS(long index);
    void NoMS();
    void UpdateSelectionLines(bool hideAll);
    void Query(long index);
    void ScrollRowIntoView(int index);

    // Row fields.
    void GetData(long index);
    void GetHost(long index);
    void RefreshHost(const std::wstring& newHost, long index);
    void RefreshGameType(const std::wstring& newGameType, long index);
    void AddPassWord(const std::wstring& passWord, long index);
    void RefreshHostName(int32_t newTimeInSeconds, const std::wstring& newHostName, long index);

    // Input. Buttons: 1 left, 2 right, 4 middle (summed while moving); shift: 1 Shift,
    // 2 Ctrl, 4 Alt. `y` is the pointer's offset inside the row's overlay, in pixels.
    void DoubleClick(int index);
    void Press(int index, int button);
    void Move(int index, int buttons, double y);
    void Release(int index, int button, double y);
    void PressEmpty(int button);
    void CancelDrag();
    void KeyDown(int keyCode, int shift);
    void KeyUp();

    // The scroller.
    void GUI(const ScrollSkin& skin);
    void SetScroller(int sWidth, bool bUP, bool bDown, bool bScaleScroller, int bUPWidth, int bUPHeight,
                     int bDownWidth, int bDownHeight, int ScrollerHeight);
    void LegaDrsnika();
    void AlwaysShowScroller(bool Vrednost);
    // Re-aligns every row's right-hand parts to the surface's width.
    void Poravnaj();
    // The part of the scroller under a point of the client area.
    ScrollPart ScrollerPartAt(double clientX, double clientY) const;
    // Mouse on a scroller part, the pointer in client coordinates (buttons as for rows).
    void ScrollerPress(ScrollPart part, int button, double clientX, double clientY);
    void ScrollerMove(ScrollPart part, int buttons, double clientX, double clientY);
    void ScrollerRelease(ScrollPart part, int button);
    // The repeat timer, as the scroller left it.
    bool ScrollTimerEnabled() const { return timerEnabled_; }
    unsigned ScrollTimerInterval() const { return timerInterval_; }
    const std::wstring& ScrollTimerTag() const { return timerTag_; }
    // A tick of the repeat timer (the tick source calls it).
    void ScrollTimerTick();

    // Colours, red in the low byte (a number with the top bit set names a system colour).
    // Each writes its template and the rows that show its look now; a row whose look
    // changes later takes the template's colour then.
    void SetBackgroundColor(uint32_t colour);
    void SetSelectedBorderColor(uint32_t colour);
    void SetSelectedTitleBackColor(uint32_t colour);
    void SetSelectedHostNameBackColor(uint32_t colour);
    void SetBackgroundHostNameColor(uint32_t colour);
    void SetHostNameTextColor(uint32_t colour);
    void SetTitleTextColor(uint32_t colour);
    void SetSelectedTitleTextColor(uint32_t colour);
    void SetSelectedHostNameTextColor(uint32_t colour);
    void SetPlayedHostNameTextColor(uint32_t colour);
    void SetPlayedTitleTextColor(uint32_t colour);
    void SetPlayedBorderColor(uint32_t colour);
    // The control's own surface, shown where the list surface does not cover it.
    uint32_t ControlBackColor() const { return controlBackColor_; }

    // The background picture: present or not, and its natural size in pixels.
    void SetPicture(bool present, double width, double height);
    bool HasPicture() const { return pictureSet_; }
    void SetCenterBackgroundPicture(bool value);
    void SetStretchBackgroundPicture(bool value);
    void SetLockBackgroundPicture(bool value);
    bool CenterBackgroundPicture() const { return center_; }
    bool StretchBackgroundPicture() const { return stretch_; }
    bool LockBackgroundPicture() const { return lock_; }
    // Where the picture is drawn on the control's own surface (client coordinates), and on
    // the list surface (its own coordinates, which start at the first row's top); nothing
    // without a picture.
    std::optional<RectF> ControlPictureRect() const;
    std::optional<RectF> ListPictureRect() const;

    // The row whose overlay lies under a point of the client area, or 0.
    int RowAt(double clientY) const;
    // The overlay's top edge in client coordinates.
    double RowTopInClient(int index) const;

private:
    TextMeasurer& measurer_;
    ModelEvents& events_;
    int labelHeight_;
    double controlWidth_ = 0;
    double controlHeight_ = 0;
    std::vector<Row> rows_;
    // Rows at the end of `rows_` that are already off the list: MultiIzbris lets them go
    // only after the rows that stay took their entries. 0 at every other time.
    int gone_ = 0;
    // The repeat timer `tmrScroll`.
    std::unique_ptr<controls::Ticker> ticker_;
    bool timerEnabled_ = false;
    unsigned timerInterval_ = 50;
    std::wstring timerTag_;
    uint32_t controlBackColor_ = design::kListBack;
    bool pictureSet_ = false;
    double pictureWidth_ = 0, pictureHeight_ = 0;
    bool center_ = false, stretch_ = false, lock_ = false;
    // The width and host column the rows were last aligned to.
    double alignedWidth_ = -1;
    int alignedHostLength_ = -1;

    Row& at(int index) { return rows_[static_cast<size_t>(index)]; }
    // Remove, with the moving of the rows below and their looks left to the caller when
    // `rowsLater` is set (MultiIzbris does them once, after its last removal; the last row
    // then leaves the list but stays in `rows_`, counted in `gone_`).
    void RemoveRow(int index, bool rowsLater);
    // A row's list entry: what moves up with the row when rows above it go (its place and
    // look stay with its number).
    struct Entry {
        std::wstring password, title, gameType, hostText, host, mark;
    };
    // The entry, leaving the row without one (the row is about to take another or to go).
    static Entry TakeEntry(Row& row);
    void MoveUp(int i, Entry below);
    void Measure(Label& label);
    void SetCaption(Label& label, const std::wstring& caption);
    void CopyLook(Label& label, const TextLook& look);
    void PlainStyles(int index);
    void SelectedStyles(int index);
    void QueriedStyles(int index);
    void EllipsisRule(int index);
    void PlaceTitle(int index);
    void SelectedLook(int index, bool rangeLines, int rangeEnd);
    void NormalLook(int index);
    void MakeSingleSelection(int index);
    void RestorePlain(int index);
    void ApplyOwnLook(int index);
    void KeepListInView();
    void RequireRow(long index) const;
    int DragTarget(int index, double y, double& markerTop) const;
    void MoveContent(int from, int to);
    void SetTop(double top);
    void SurfaceResized();
    void ApplyVisibility();
    void AlignRows(bool always);
    void ScrollStep();
    void ThumbDrag(double y);
    void ClampScroll();
    void SetTimerEnabled(bool enabled);
    void SetTimerInterval(unsigned interval);
    double TrackRoom() const; // K - H
};

} // namespace pinboard
