// The names come from the definition first, so the system's own texts are read as they are.
#include "environment/frontends/desktop/accessible_names.h"

#include <array>
#include <string>
#include <string_view>

#include "environment/frontends/desktop/translated_text.h"
#include "environment/runtime/control_reading.h"

namespace desktop {
namespace {

struct IconName {
    std::string_view icon;
    const char* name;
};
// The icons of buttons without a caption, by what pressing them does.
constexpr std::array kIconNames = {IconName{"expandir.ico", N_("Expand every branch")},
                                   IconName{"contraer.ico", N_("Collapse every branch")},
                                   IconName{"subir1.ico", N_("Hide the window")}};

struct KindName {
    winrt::ControlKind kind;
    const char* name;
};
constexpr std::array kKindNames = {KindName{winrt::ControlKind::Button, N_("Button")},
                                   KindName{winrt::ControlKind::TreeList, N_("Tree list")},
                                   KindName{winrt::ControlKind::Sheet, N_("Tabs")},
                                   KindName{winrt::ControlKind::Tab, N_("Tab page")},
                                   KindName{winrt::ControlKind::CheckBox, N_("Check box")},
                                   KindName{winrt::ControlKind::Entry, N_("Text field")},
                                   KindName{winrt::ControlKind::DropList, N_("Drop-down list")}};

QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A caption without the "&" that marks its Alt key ("&&" is one "&").
QString Caption(std::string_view text) {
    std::string caption;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size())
            ++i;
        caption += text[i];
    }
    return QString::fromStdString(caption);
}

// The texts the definition gives the control, in the order a name is taken from them.
std::array<QString, 4> DefinedTexts(const winrt::ControlDefinition& control) {
    return {Caption(control.text), Text(control.tip), Text(control.status_message),
            QString::fromStdString(winrt::ParseListFormat(control.format).tip)};
}

} // namespace

QString AccessibleNameOf(const winrt::ControlDefinition& control) {
    for (const QString& text : DefinedTexts(control))
        if (!text.isEmpty())
            return text;
    for (const IconName& icon : kIconNames)
        if (icon.icon == control.icon)
            return Tr(icon.name);
    for (const KindName& kind : kKindNames)
        if (kind.kind == control.kind)
            return Tr(kind.name);
    return {};
}

QString AccessibleDescriptionOf(const winrt::ControlDefinition& control) {
    const auto texts = DefinedTexts(control);
    for (const QString& text : {texts[2], texts[1], texts[3]})
        if (!text.isEmpty())
            return text;
    return AccessibleNameOf(control);
}

} // namespace desktop
