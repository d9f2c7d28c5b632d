/*
 * Keeps a picture, strokes and one line of text, and builds one device-resolution image from them
 * in renderDeviceImage; painting and saving both use that image. Two line edits share the text:
 * m_lineEdit is shown only while typing, and m_lineEditSaveFont marks where the rendered text
 * stands. Outside brush and text modes, the mouse moves that marker. Canvas size and scale
 * together decide the device size, so callers set both.
 */
#include "pages/oled/DrawBorderWidget.h"

#include "style/BoldFont.h"
#include "profile/FileHelpers.h"
#include "profile/PathHelpers.h"
#include "profile/PictureBounds.h"

#include <QBuffer>
#include <QDebug>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

DrawBorderWidget::DrawBorderWidget(QWidget *parent)
    : QWidget(parent)
    , m_lineEdit(new QLineEdit(this))
    , m_lineEditSaveFont(new QLineEdit(this))
{
    setObjectName(QStringLiteral("DrawBorderWidget"));
    resize(m_width, m_height);

    m_lineEditSaveFont->setObjectName(QStringLiteral("lineEditSaveFont"));
    m_lineEditSaveFont->setEnabled(false);
    m_lineEditSaveFont->setGeometry(0, 0, m_width, m_height);
    QFont carrierFont = m_lineEditSaveFont->font();
    // Gives the marker a large font at first; setTextFontSize below replaces it through the style
    // sheet.
    carrierFont.setPointSize(150);
    m_lineEditSaveFont->setFont(carrierFont);
    // It only marks a place: presses go to the canvas.
    m_lineEditSaveFont->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_lineEdit->setObjectName(QStringLiteral("lineEdit"));
    m_lineEdit->setEnabled(false);
    m_lineEdit->setGeometry(0, 0, m_width, m_height);
    QFont font(QStringLiteral("思源黑体 CN Regular"), 48);
    font.setWeight(75);
    m_lineEdit->setFont(font);
    m_lineEdit->setStyleSheet(QStringLiteral("QLineEdit\n{\nborder:none;\nbackground:transparent;\ncolor:white;\n}"));
    m_lineEdit->setAlignment(Qt::AlignCenter);
    m_lineEdit->hide();
    m_lineEditSaveFont->stackUnder(m_lineEdit);

    // Fills m_styleFontSize, which starts empty, and styles both edits with it.
    setTextFontSize(150);
    m_lineEdit->move(0, 0);
    m_lineEditSaveFont->move(0, 0);
}

QSize DrawBorderWidget::deviceImageSize() const
{
    // Integer truncation: 384 by 96 at scale 3 gives 128 by 32, and the default 192 by 144 at
    // scale 6 gives 32 by 24.
    return QSize(int(m_width / m_scale), int(m_height / m_scale));
}

QImage DrawBorderWidget::renderDeviceImage() const
{
    const QSize size = deviceImageSize();
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.fillRect(QRect(QPoint(0, 0), size), m_blackBackground ? Qt::black : Qt::white);
    const QColor pen = m_blackBackground ? Qt::white : Qt::black;
    painter.setPen(QPen(pen, 1));
    // The picture is stretched over the whole device image, whatever its aspect.
    if (!m_picture.isNull())
        painter.drawImage(QRect(QPoint(0, 0), size), m_picture);

    // Rounds to the nearest device pixel: at scale 6, the point (100, 50) becomes (17, 8).
    auto toDevice = [this](const QPoint &p) { return QPoint(qRound(p.x() / m_scale), qRound(p.y() / m_scale)); };
    for (const QList<QPoint> &stroke : m_strokes) {
        // Starts at the second point, so a stroke with a single point draws nothing.
        for (int i = 1; i < stroke.size(); ++i)
            painter.drawLine(toDevice(stroke.at(i - 1)), toDevice(stroke.at(i)));
    }

    // While the user is typing, the line edit shows the text, so it is not drawn here as well.
    if (!m_textEditing && !m_lineEdit->text().isEmpty()) {
        QFont font = getBoldFont();
        // A 150-pixel canvas size at scale 6 gives 25 device pixels; the result is never below 1.
        font.setPixelSize(qMax(1, int(m_fontPixelSize / m_scale)));
        // The screen has one bit a pixel: grey edges would show what the mouse cannot.
        font.setStyleStrategy(QFont::NoAntialias);
        painter.setFont(font);
        const QPoint carrier = m_lineEditSaveFont->pos();
        // The text is centred in a device-sized rectangle shifted by the marker's offset, so a
        // marker at (0, 0) centres it on the screen.
        painter.drawText(QRect(int(carrier.x() / m_scale), int(carrier.y() / m_scale), size.width(), size.height()),
                         Qt::AlignCenter, m_lineEdit->text());
    }
    return image;
}

void DrawBorderWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Each device pixel becomes an m_scale square, so a 32 by 24 image fills 192 by 144 at scale
    // 6.
    painter.scale(m_scale, m_scale);
    painter.drawImage(0, 0, renderDeviceImage());
}

bool DrawBorderWidget::saveDrawImage(const QString &filePathName)
{
    // Text editing is ended first because renderDeviceImage leaves the text out while it is on.
    m_textEditing = false;
    update();
    m_lineEdit->hide();
    m_lineEdit->setEnabled(false);
    m_lineEditSaveFont->setEnabled(false);
    m_lineEdit->move(m_lineEditSaveFont->pos());
    qDebug() << "saveDrawImage filePathName" << filePathName;
    if (!hasContent())
        return false;

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The image is encoded in memory first, so a failed encoding leaves the file untouched.
    if (!renderDeviceImage().save(&buffer, "BMP")) {
        qWarning() << "saveDrawImage: cannot encode the picture";
        return false;
    }
    if (!replaceFileAtomically(filePathName, bytes)) {
        qWarning() << "saveDrawImage: cannot write" << filePathName;
        return false;
    }
    return true;
}

void DrawBorderWidget::clearCanvas()
{
    // The background colour and the text size and colour are kept.
    m_picturePath.clear();
    m_picture = QImage();
    m_strokes.clear();
    m_lineEdit->clear();
    m_lineEdit->move(0, 0);
    update();
}

bool DrawBorderWidget::hasContent() const
{
    return !m_picturePath.isEmpty() || !m_strokes.isEmpty() || !m_lineEdit->text().isEmpty();
}

void DrawBorderWidget::undoStroke()
{
    if (m_strokes.isEmpty())
        return;
    // Undo removes the whole last stroke, not a single point.
    m_strokes.removeLast();
    update();
}

void DrawBorderWidget::setDrawing(bool on)
{
    m_brushOn = on;
}

void DrawBorderWidget::setTextEditing(bool on)
{
    m_textEditing = on;
    // On leaving, the repaint draws the text into the image and the typing box is hidden.
    if (!on) {
        update();
        m_lineEdit->hide();
    }
    m_lineEdit->setEnabled(on);
    m_lineEditSaveFont->setEnabled(on);
    // Puts the typing box where the rendered text stands, so editing resumes in place.
    m_lineEdit->move(m_lineEditSaveFont->pos());
    m_lineEdit->setVisible(on);
    if (on)
        update();
}

bool DrawBorderWidget::setPicturePath(const QString &path)
{
    if (path.isEmpty()) {
        m_picturePath.clear();
        m_picture = QImage();
        update();
        return true;
    }
    // Pictures come from anywhere the user points at, or from the sharing center.
    const QImage picture = readBoundedImage(path);
    // An unreadable file keeps the previous picture and path.
    if (picture.isNull()) {
        qWarning() << "setPicturePath: no usable picture in" << path;
        return false;
    }
    m_picturePath = path;
    m_picture = picture;
    update();
    return true;
}

void DrawBorderWidget::toggleBackground()
{
    m_blackBackground = !m_blackBackground;
    update();
    // The text colour follows the background: white on black, black on white.
    setTextColor(m_blackBackground);
}

void DrawBorderWidget::applyTextStyle(bool bothEdits)
{
    // The sheet is rebuilt from four parts; a colour change restyles only the typing box, while a
    // size change restyles both edits.
    const QString sheet = m_stylePrefix + m_styleFontSize + m_styleColour + m_styleSuffix;
    m_lineEdit->setStyleSheet(sheet);
    if (bothEdits)
        m_lineEditSaveFont->setStyleSheet(sheet);
}

void DrawBorderWidget::setTextFontSize(int pixels)
{
    m_fontPixelSize = pixels;
    // For example, 150 gives "font-size:150px;".
    m_styleFontSize = QStringLiteral("font-size:") + QString::number(pixels) + QStringLiteral("px;");
    applyTextStyle(true);
    update();
}

void DrawBorderWidget::setTextColor(bool white)
{
    m_styleColour = white ? QStringLiteral("color:white;") : QStringLiteral("color:black;");
    applyTextStyle(false);
}

void DrawBorderWidget::setCanvasSize(int w, int h)
{
    // Only the stored size and the edits change; the widget itself is not resized here.
    m_width = w;
    m_height = h;
    m_lineEdit->move(0, 0);
    m_lineEdit->resize(w, h);
    m_lineEditSaveFont->move(0, 0);
    m_lineEditSaveFont->resize(w, h);
    update();
}

void DrawBorderWidget::setScale(double s)
{
    // A zero or negative scale is ignored, which keeps the divisions by m_scale defined.
    if (s > 0)
        m_scale = s;
    update();
}

void DrawBorderWidget::loadConfigPicture(int mouseType, const QString &configNumber)
{
    const QString path = currentPicturePath(mouseType, configNumber);
    // A missing or unreadable file falls through to an empty canvas.
    if (isFileExists(path) && setPicturePath(path))
        return;
    clearCanvas();
    // The fallback is always a black background with white text.
    if (!m_blackBackground) {
        m_blackBackground = true;
        update();
        setTextColor(true);
    }
}

void DrawBorderWidget::mousePressEvent(QMouseEvent *event)
{
    if (m_brushOn && event->button() == Qt::LeftButton)
        m_strokes.append(QList<QPoint>{event->pos()});
}

void DrawBorderWidget::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = event->pos();
    if (m_brushOn) {
        // A move with no stroke begun, such as one after brush mode was turned on mid-drag, is
        // ignored.
        if (!m_strokes.isEmpty()) {
            m_strokes.last().append(p);
            update();
        }
        return;
    }
    // Edges are excluded: a pointer at x 0 does not move the text.
    if (!m_textEditing && !m_lineEdit->text().isEmpty() && p.x() > 0 && p.x() < m_width && p.y() > 0
        && p.y() < m_height) {
        // The text's centre follows the pointer.
        m_lineEditSaveFont->move(p.x() - m_width / 2, p.y() - m_height / 2);
        update();
    }
}

void DrawBorderWidget::mouseReleaseEvent(QMouseEvent *event)
{
    // The release point closes the stroke; no repaint is requested here.
    if (m_brushOn && event->button() == Qt::LeftButton && !m_strokes.isEmpty())
        m_strokes.last().append(event->pos());
}
