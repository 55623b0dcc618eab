/*
 * Filters link texts by scheme and hands the accepted ones on in encoded form, to a handler held
 * by the application if one is set and to a new opener process otherwise. openLink runs
 * isOpenableLink itself, so a caller need not ask first. LinkHandler objects share one
 * application-wide slot: each keeps the handler it displaced and puts it back when destroyed, so
 * nested ones must end in reverse order of construction.
 */
#include "platform/ui/ShellOpen.h"

#include "platform/errors/Win32Errors.h"
#include "platform/process/ProcessSpawn.h"
#include "platform/ui/ApplicationObject.h"
#include "platform/ui/StringViewText.h"

#include <QUrl>

#include <algorithm>
#include <iterator>
#include <utility>

namespace platform::ui {
namespace {

constexpr const char* kLinkHandlerName = "platform.ui.linkHandler";

struct Scheme {
    const char* name;
    bool needsHost;
};
constexpr Scheme kSchemes[] = {{"http", true}, {"https", true}, {"mailto", false}};

QUrl parsed(const std::string& text) {
    // Strict mode makes a malformed text an invalid URL where the tolerant mode would try to
    // repair it.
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
    if (!isOpenableLink(text))
        return false;
    const std::string link = parsed(text).toEncoded().toStdString();
    if (auto* handler = applicationHolder<LinkHandler::Handler>(kLinkHandlerName);
        handler && handler->value) {
        handler->value(link);
        return true;
    }
    return process::startProgram(opener, {opener, link}) == ERROR_SUCCESS;
}

LinkHandler::LinkHandler(Handler handler) {
    if (auto* holder = applicationHolder<Handler>(kLinkHandlerName)) {
        m_previous = std::move(holder->value);
        holder->value = std::move(handler);
    }
}

LinkHandler::~LinkHandler() {
    if (auto* holder = applicationHolder<Handler>(kLinkHandlerName))
        holder->value = std::move(m_previous);
}

} // namespace platform::ui
