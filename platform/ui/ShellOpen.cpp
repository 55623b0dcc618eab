#include "platform/ui/ShellOpen.h"

#include "platform/errors/Win32Errors.h"
#include "platform/process/ProcessSpawn.h"
#include "platform/ui/StringViewText.h"

#include <QUrl>

#include <algorithm>
#include <iterator>

namespace platform::ui {
namespace {

struct Scheme {
    const char* name;
    bool needsHost;
};
constexpr Scheme kSchemes[] = {{"http", true}, {"https", true}, {"mailto", false}};

QUrl parsed(const std::string& text) {
    return QUrl(textOf(text).trimmed(), QUrl::StrictMode);
}

} // namespace

bool isOpenableLink(const std::string& text) {
    const QUrl url = parsed(text);
    if (!url.isValid() || url.isRelative())
        return false;
    const QString scheme = url.scheme().toLower();
    const auto* allowed = std::find_if(std::begin(kSchemes), std::end(kSchemes),
                                       [&](const Scheme& s) { return scheme == QLatin1String(s.name); });
    if (allowed == std::end(kSchemes))
        return false;
    return allowed->needsHost ? !url.host().isEmpty() : !url.path().isEmpty();
}

bool openLink(const std::string& text, const std::string& opener) {
    return isOpenableLink(text) &&
           process::startProgram(opener, {opener, parsed(text).toEncoded().toStdString()}) == ERROR_SUCCESS;
}

} // namespace platform::ui
