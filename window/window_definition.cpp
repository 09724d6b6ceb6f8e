// The tree window's layout: a narrow panel with the search line and the tree commands on a sheet,
// the user-defined browse button below it and the tree list filling the rest.
#include "window/window_definition.h"

#include <array>

namespace kevo {
namespace {

using winrt::ControlDefinition;
using winrt::ControlKind;
using winrt::FontDefinition;

constexpr std::int32_t kWhite = 0x00FFFFFF;
constexpr std::int32_t kPanelBackground = 0x00E3DEC8;
constexpr int kStopIcon = 32513;

// Builds one control's definition attribute by attribute; what is not set keeps its default.
class Control {
    // Defined ahead of the setters that call it: a constant expression needs its definition.
    template <class Field, class Value> constexpr Control& Set(Field& field, Value value) {
        field = value;
        return *this;
    }

  public:
    constexpr Control(int number, std::string_view name, ControlKind kind) {
        c_.number = number;
        c_.name = name;
        c_.kind = kind;
    }
    // Width and height 0: the platform's default size.
    constexpr Control& At(int x, int y, int width = 0, int height = 0) {
        c_.x = x, c_.y = y, c_.width = width, c_.height = height;
        return *this;
    }
    constexpr Control& On(int parent) { return Set(c_.parent, parent); }
    constexpr Control& Text(std::string_view text) { return Set(c_.text, text); }
    constexpr Control& Format(std::string_view format) { return Set(c_.format, format); }
    constexpr Control& Tip(std::string_view tip) { return Set(c_.tip, tip); }
    constexpr Control& Status(std::string_view message) { return Set(c_.status_message, message); }
    constexpr Control& Icon(std::string_view icon) { return Set(c_.icon, icon); }
    constexpr Control& Cursor(std::string_view cursor) { return Set(c_.cursor, cursor); }
    constexpr Control& Background(std::int32_t colour) { return Set(c_.background, colour); }
    constexpr Control& Font(FontDefinition font) { return Set(c_.font, font); }
    constexpr Control& DroppedRows(int rows) { return Set(c_.dropped_rows, rows); }
    constexpr Control& Capacity(int characters) { return Set(c_.text_capacity, characters); }
    constexpr operator ControlDefinition() const { return c_; } // NOLINT: ends the chain

  private:
    ControlDefinition c_;
};

constexpr std::array<ControlDefinition, 10> kControls = {
    Control(kButton1, "?BUTTON1", ControlKind::Button)
        .At(3, 46, 200, 14)
        .Text("&Definidos por Usuario"),
    Control(kList1, "?LIST1", ControlKind::TreeList)
        .At(4, 61, 198, 292)
        .Format("88L(2)*ITQ'Nombre del Procedimiento'")
        .Font({"Arial", 8, -1, 700})
        .Background(kWhite)
        .Cursor("mano.cur"),
    Control(kSheet1, "?SHEET1", ControlKind::Sheet).At(3, 1, 200, 44),
    // The sheet's only page: it takes the sheet's place and size.
    Control(kTab1, "?TAB1", ControlKind::Tab).On(kSheet1),
    Control(kLocExact, "?LOC:EXACT", ControlKind::CheckBox)
        .At(185, 16)
        .On(kTab1)
        .Status("Exactamente")
        .Tip("Buscar Exactamente"),
    Control(kLocFind, "?LOC:FIND", ControlKind::Entry)
        .At(7, 16, 14, 10)
        .On(kTab1)
        .Capacity(255)
        .Status("Buscar")
        .Tip("Buscar")
        .Background(kWhite),
    Control(kList2, "?LIST2", ControlKind::DropList)
        .At(22, 16, 161, 10)
        .On(kTab1)
        .Format("400L(2)|M@s100@")
        .DroppedRows(35)
        .Background(kWhite),
    Control(kButton7, "?BUTTON7", ControlKind::Button)
        .At(87, 29, 75, 14)
        .On(kTab1)
        .Text("&Expandir Todo")
        .Icon("expandir.ico"),
    Control(kButton4, "?BUTTON4", ControlKind::Button)
        .At(167, 29, 31, 14)
        .On(kTab1)
        .Icon("subir1.ico"),
    Control(kButton8, "?BUTTON8", ControlKind::Button)
        .At(9, 29, 75, 14)
        .On(kTab1)
        .Text("Contraer Todo")
        .Icon("contraer.ico"),
};

constexpr winrt::WindowDefinition MakeDefinition() {
    winrt::WindowDefinition w;
    w.resource = "KEVO001_RSC";
    w.name = "KEVO$kevo001";
    w.label = "P1$WINDOW";
    w.width = 207, w.height = 357;
    w.font = {"MS Sans Serif", 8, -1, 400};
    w.background = kPanelBackground;
    w.icon = kStopIcon;
    w.controls = kControls;
    return w;
}

constexpr winrt::WindowDefinition kDefinition = MakeDefinition();

} // namespace

const winrt::WindowDefinition& TreeWindowDefinition() {
    return kDefinition;
}

} // namespace kevo
