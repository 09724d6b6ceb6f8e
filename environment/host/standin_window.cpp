// The stand-in window: a list of what the procedure received and a Close button.
#include "environment/host/standin_window.h"

#include <array>

#include "environment/common/translation.h"
#include "platform/fixed_text.h"
#include "platform/window_runtime.h"

namespace host {
namespace {

using winrt::ControlDefinition;
using winrt::ControlKind;

// Shows what a standin::Call carries in one window and returns once it is closed. RunStandInWindow
// has StandInLines turn the call into text, wraps that in a Lines source bound to the list
// control, creates the window from the shared Definition, and takes events until Ends accepts one.
// The control numbers below tie the definition, the binding and the event test together, so each
// part must use the same ones.
constexpr int kLinesControl = 1;
constexpr int kCloseControl = 2;
constexpr std::int32_t kWhite = 0x00FFFFFF;
constexpr std::int32_t kPanelBackground = 0x00E3DEC8;

ControlDefinition Control(int number, std::string_view name, ControlKind kind, int x, int y,
                          int width, int height) {
    ControlDefinition control;
    control.number = number;
    control.name = name;
    control.kind = kind;
    control.x = x, control.y = y, control.width = width, control.height = height;
    return control;
}

ControlDefinition LinesList() {
    ControlDefinition list =
        Control(kLinesControl, "?LINES", ControlKind::TreeList, 4, 4, 232, 104);
    list.background = kWhite;
    return list;
}

ControlDefinition CloseButton() {
    ControlDefinition button =
        Control(kCloseControl, "?CLOSE", ControlKind::Button, 176, 112, 60, 14);
    // The catalogue keeps its translations for the life of the program.
    button.text = common::Translated(N_("&Close"));
    return button;
}

// Made at the first window, once the catalogue is bound.
const winrt::WindowDefinition& Definition() {
    // Both objects are static, so the returned reference stays valid and later windows reuse them.
    // The button text is therefore translated once, at the first call.
    static const std::array<ControlDefinition, 2> controls = {LinesList(), CloseButton()};
    static const winrt::WindowDefinition definition{.resource = "KEVOHOST",
                                                    .name = "standin",
                                                    .label = "",
                                                    .width = 240,
                                                    .height = 130,
                                                    .font = {"MS Sans Serif", 8, -1, 400},
                                                    .background = kPanelBackground,
                                                    .icon = 0,
                                                    .controls = controls};
    return definition;
}

// Feeds the list control from strings it owns. The binding keeps only a pointer to this object, so
// it must outlive the window.
class Lines : public winrt::ListSource {
  public:
    explicit Lines(std::vector<std::string> lines) : lines_(std::move(lines)) {}
    int Count() const override { return static_cast<int>(lines_.size()); }
    winrt::ListRow Row(int position) const override {
        winrt::ListRow row;
        // Positions count from 1, so row 1 is lines_[0]. A position outside the list gives a
        // default row rather than reading past the vector.
        if (position >= 1 && position <= Count())
            row.text = lines_[static_cast<std::size_t>(position - 1)];
        return row;
    }
    void SetLevel(int, std::int32_t) override {}
    std::uint64_t Generation() const override { return 1; } // the lines never change

  private:
    std::vector<std::string> lines_;
};

// Every empty value is listed the same way, so an empty one is told from one not handed over.
std::string OrBlank(std::string value) {
    return value.empty() ? common::Tr("(blank)") : value;
}

// The positions of GLO:BOTON that hold something other than a blank.
std::string FlagPositions(const std::string& flags) {
    // Positions count from 1 as well: " X Y" gives "2=X 4=Y". Flags that are empty or all blanks
    // give the same "(blank)" as other empty values.
    std::string positions;
    for (std::size_t i = 0; i < flags.size(); ++i)
        if (flags[i] != ' ')
            positions += (positions.empty() ? "" : " ") + std::to_string(i + 1) + "=" + flags[i];
    return OrBlank(positions);
}

// Accepting the list control does not end the window; only the Close button or a close event does.
bool Ends(const winrt::Event& event) {
    return event.kind == winrt::EventKind::Close ||
           (event.kind == winrt::EventKind::Accepted && event.control == kCloseControl);
}

// The lines the window lists: procedure, argument, thread and hand-over globals.
std::vector<std::string> StandInLines(const standin::Call& call) {
    const auto& g = call.globals;
    std::vector<std::string> lines = {common::Tr("Module: %s", call.module),
                                      common::Tr("Procedure: %s", call.key),
                                      common::Tr("Thread: %d", call.thread)};
    // The line appears only when an argument was handed over, so an empty argument still shows its
    // label and differs from none at all.
    if (call.argument)
        lines.push_back(common::Tr("Argument: %s", *call.argument));
    for (const auto& more : call.more_arguments)
        lines.push_back(common::Tr("Also received: %s", more));
    // MODULOINC is trimmed before OrBlank, since a value made only of padding is not empty and
    // would be listed as invisible blanks.
    lines.insert(lines.end(),
                 {"GLO:MODULO = " + OrBlank(g.MODULO), "GLO:E_D = " + OrBlank(g.E_D),
                  "GLO:BOTON = " + FlagPositions(g.BOTON),
                  "GLO:DCMTPDOCTO = " + OrBlank(g.DCMTPDOCTO), "GLO:ENVIO = " + OrBlank(g.ENVIO),
                  "GLO:MODULOINC = " + OrBlank(std::string(text::TrimRight(g.MODULOINC))),
                  "ZEG:SGAMODULO = " + OrBlank(g.SGAMODULO),
                  "GLO:BODEGA = " + OrBlank(call.warehouse)});
    return lines;
}

} // namespace

void RunStandInWindow(const standin::Call& call) {
    // Declared before the window is created and alive until after DestroyWindow, because the
    // binding points to it.
    Lines lines(StandInLines(call));
    std::array<winrt::Binding, 1> bindings{};
    bindings[0].control = kLinesControl;
    bindings[0].list = &lines;
    winrt::Window* window = winrt::CreateWindow(Definition(), bindings);
    // Without a window there is nothing to show or destroy, and the caller is not told.
    if (!window)
        return;
    winrt::Open(*window);
    winrt::SetTitle(*window, call.module + " - " + call.key);
    winrt::Focus(*window, kCloseControl);
    winrt::Display(*window);
    // The condition does all the work: each event is fetched and tested there, and one that does
    // not end the window needs no handling here.
    while (!Ends(winrt::NextEvent(*window))) {
    }
    winrt::DestroyWindow(window);
}

} // namespace host
