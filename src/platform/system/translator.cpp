/*
 * Holds the process's one installer and the one translator it made; the translator is owned here
 * and lent out as a plain pointer.
 */
#include "platform/system/translator.h"

namespace platform {

namespace {
TranslatorInstaller g_installer;
std::unique_ptr<Translator> g_translator;
}  // namespace

void SetTranslatorInstaller(TranslatorInstaller installer) { g_installer = std::move(installer); }

bool InstallTranslator(const QString& registrationFile) {
    if (!g_installer) return g_translator != nullptr;
    // A failed attempt keeps the earlier translator and still returns true; a success destroys it,
    // and pointers lent out before then dangle.
    if (std::unique_ptr<Translator> made = g_installer(registrationFile)) g_translator = std::move(made);
    return g_translator != nullptr;
}

Translator* InstalledTranslator() { return g_translator.get(); }

void RemoveTranslator() { g_translator.reset(); }

}  // namespace platform
