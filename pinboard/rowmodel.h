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
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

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

// What the model tells the control that holds it. Events are raised synchronously; the
// model re-checks its rows after each one, since a handler may change the list.
class ModelEvents {
public:
    virtual ~ModelEvents() = default;
    virtual void RaiseQuery(const std::wstring& gameType) = 0;
    virtual void RaiseReQuery() = 0;
    virtual void RaiseShowMenu() = 0;
    virtual void RaiseDurationChange(int32_t& newDuration) = 0;
    // The scroller's thumb follows the list (a later part of the control fills it in).
    virtual void ThumbFollows() {}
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

    // The control's client size in pixels; the list surface spans its width.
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

    int16_t ListCount() const { return static_cast<int16_t>(rows_.size() - 1); }
    bool IsRow(long index) const { return index >= 1 && index <= ListCount(); }
    // `Selected` and `Querying` as the control uses them: 0 when they name no row.
    int CurrentRow() const { return IsRow(Selected) ? Selected : 0; }
    int QueriedRow() const { return IsRow(Querying) ? Querying : 0; }

    // Rows and surfaces, for the painter and for tests.
    const std::vector<Row>& rows() const { return rows_; }
    const Row& row(int index) const { return rows_.at(static_cast<size_t>(index)); }
    Surface picFaves;
    DragMarker pic1;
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

    // The row whose overlay lies under a point of the control's client area, or 0.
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

    Row& at(int index) { return rows_[static_cast<size_t>(index)]; }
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
    void RestorePlain(int index);
    void ApplyOwnLook(int index);
    void KeepListInView();
    void RequireRow(long index) const;
    int DragTarget(int index, double y, double& markerTop) const;
    void MoveContent(int from, int to);
    void SetTop(double top);
};

} // namespace pinboard
