#pragma once

#include <QImage>
#include <QList>
#include <QPoint>
#include <QString>
#include <QWidget>

class QLineEdit;

// The canvas of the OLED picture editor. It keeps a background picture, free-hand strokes
// and one line of text in canvas coordinates, renders them at the OLED screen's own
// resolution (canvas size / scale) and shows that image enlarged by the scale, so the user
// sees exactly the pixels the mouse gets. saveDrawImage writes that image as a 24-bit BMP.
class DrawBorderWidget : public QWidget
{
    Q_OBJECT
public:
    explicit DrawBorderWidget(QWidget *parent = nullptr);

    // Ends text editing, then writes the device image as BMP (atomically). False for an
    // empty canvas or a failed write; an existing file is then left as it was.
    bool saveDrawImage(const QString &filePathName);
    void clearCanvas();
    bool hasContent() const;
    void undoStroke();

    void setDrawing(bool on);
    bool isDrawing() const { return m_brushOn; }
    void setTextEditing(bool on);
    bool isTextEditing() const { return m_textEditing; }

    // The picture drawn stretched behind everything; an empty path removes it. False, with
    // nothing changed, when the file holds no picture of a sane size.
    bool setPicturePath(const QString &path);
    QString picturePath() const { return m_picturePath; }
    void toggleBackground();
    bool isBlackBackground() const { return m_blackBackground; }
    // Text size in canvas pixels; the device image gets int(size / scale).
    void setTextFontSize(int pixels);
    void setTextColor(bool white);

    void setCanvasSize(int w, int h);
    void setScale(double s);
    // The device image: int(W / s) by int(H / s) pixels.
    QSize deviceImageSize() const;
    QImage renderDeviceImage() const;

    // The stored picture of a configuration; without one, an empty black canvas.
    void loadConfigPicture(int mouseType, const QString &configNumber);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void applyTextStyle(bool bothEdits);

    QLineEdit *m_lineEdit;          // the text box the user types in
    QLineEdit *m_lineEditSaveFont;  // the text carrier: marks where the text stands
    bool m_brushOn = false;
    bool m_textEditing = false;
    bool m_blackBackground = true;
    QString m_stylePrefix = QStringLiteral("QLineEdit{border:none;background:transparent;font-weight:99;");
    QString m_styleSuffix = QStringLiteral("}");
    QString m_styleColour = QStringLiteral("color:white;");
    QString m_styleFontSize;
    int m_fontPixelSize = 150;
    QList<QList<QPoint>> m_strokes;
    QString m_picturePath;
    QImage m_picture;
    int m_width = 192;
    int m_height = 144;
    double m_scale = 6;
};
