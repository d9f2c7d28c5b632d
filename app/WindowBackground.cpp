#include "app/WindowBackground.h"

#include "app/AppResources.h"

#include <QString>

#include <future>
#include <mutex>
#include <system_error>

namespace {

QImage decodeBackground()
{
    QImage picture(QStringLiteral(":/pictures/pictures/zhu_qudongbeijing.png"));
    // Kept in the palette form the file stores it in: it is held for the program's life, and
    // a byte a pixel is 2.6 MB less than four, for about 1.5 ms more on a whole-window paint.
    if (picture.format() == QImage::Format_Indexed8)
        return picture;
    return picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

std::mutex g_mutex;
std::shared_future<QImage> g_background;

} // namespace

namespace WindowBackground {

void startDecoding()
{
    initAppResources();
    const std::lock_guard<std::mutex> lock(g_mutex);
    if (g_background.valid())
        return;
    try {
        g_background = std::async(std::launch::async, decodeBackground).share();
    } catch (const std::system_error &) {
        // No thread to spare: image() decodes it when the window first paints.
    }
}

const QImage &image()
{
    std::shared_future<QImage> background;
    {
        const std::lock_guard<std::mutex> lock(g_mutex);
        if (!g_background.valid()) {
            initAppResources();
            std::promise<QImage> decoded;
            decoded.set_value(decodeBackground());
            g_background = decoded.get_future().share();
        }
        background = g_background;
    }
    return background.get();
}

} // namespace WindowBackground
