#include "core/auth/callback_page.h"

namespace {

const char *const PageTemplate =
    "<!DOCTYPE html>\n"
    "<html lang=\"en\">\n"
    "<head>\n"
    "<meta charset=\"utf-8\">\n"
    "<meta name=\"viewport\" content=\"width=device-width,initial-scale=1\">\n"
    "<title>Tallowen</title>\n"
    "<style>\n"
    "html,body{height:100%;margin:0}\n"
    "body{display:flex;align-items:center;justify-content:center;background:#fbf3ea;"
    "font-family:system-ui,-apple-system,'Segoe UI',Roboto,sans-serif;color:#2b211c}\n"
    ".card{background:#fff;border-radius:20px;padding:40px 36px;max-width:420px;margin:24px;"
    "text-align:center;box-shadow:0 12px 40px rgba(80,40,20,.12)}\n"
    ".badge{width:64px;height:64px;margin:0 auto 20px;border-radius:16px;display:flex;"
    "align-items:center;justify-content:center;font-size:32px;color:#fff;"
    "background:linear-gradient(135deg,#ff6f61,#ffb347)}\n"
    "h1{font-size:22px;margin:0 0 10px}\n"
    "p{font-size:15px;line-height:1.5;margin:0;color:#6b5a50}\n"
    "</style>\n"
    "</head>\n"
    "<body>\n"
    "<div class=\"card\">\n"
    "<div class=\"badge\">&#9835;</div>\n"
    "<h1>%1</h1>\n"
    "<p>%2</p>\n"
    "</div>\n"
    "</body>\n"
    "</html>\n";

} // namespace

QString callbackPageHtml(const QString &heading, const QString &message)
{
    // Escaped even though only fixed sentences come here today: a page is no place to trust text.
    return QString::fromUtf8(PageTemplate).arg(heading.toHtmlEscaped(), message.toHtmlEscaped());
}
