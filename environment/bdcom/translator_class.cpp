// The run-time translator. No translations are defined, so every text stays as it is.
#include "platform/shared_data.h"

TranslatorClass::~TranslatorClass() = default;

void TranslatorClass::Init() {}

void TranslatorClass::Kill() {}

std::string TranslatorClass::Translate(std::string_view text) const {
    return std::string(text);
}
