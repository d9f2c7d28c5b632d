#include "app/WindowBuffer.h"

#include <QBackingStore>
#include <QImage>
#include <QWidget>

std::unique_ptr<BackgroundTask> prepareWindowBuffer(QWidget *window)
{
    window->winId(); // the native window, which owns the buffer
    QBackingStore *store = window->backingStore();
    if (!store)
        return nullptr;
    // The size the first paint asks for, so that the buffer made here is the one it draws in.
    store->resize(window->size());
    QPaintDevice *device = store->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return nullptr;
    // Through constBits: bits() could detach the picture from the buffer and copy it.
    const QImage *image = static_cast<const QImage *>(device);
    auto *bytes = const_cast<uchar *>(image->constBits());
    const qsizetype size = image->sizeInBytes();
    if (!bytes || size <= 0)
        return nullptr;
    return std::make_unique<BackgroundTask>([bytes, size] {
        // The window's first paint clears or covers every pixel, so zeros are as good as any.
        constexpr qsizetype page = 4096;
        for (qsizetype at = 0; at < size; at += page)
            bytes[at] = 0;
    });
}
