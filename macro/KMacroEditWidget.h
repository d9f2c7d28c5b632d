#pragma once

#include "macro/KMacroEditItemData.h"
#include "profile/JsonHandle.h"
#include "profile/MacroCommonStruct.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QTimer>
#include <QVector>
#include <QWidget>

class KMacroEditMenu;
class KMacroEditWidgetItem;
class MyIntValidator;
class QScrollBar;

namespace Ui {
class KMacroEditWidget;
}

// The macro editor: one macro file of the library as a grid of event tiles (12 columns by 7
// rows, scrolled by rows), recorded from this widget's own key and mouse events, edited
// through the tile menu, with the play mode, repeat count and ignore-delay flag. Every change
// is written straight into the file; sigEditFinish follows each save.
class KMacroEditWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int MaxEventCount = 150;
    static constexpr int GridColumns = 12;
    static constexpr int GridRows = 7;
    static constexpr int VisibleTiles = GridColumns * GridRows; // 84

    explicit KMacroEditWidget(QWidget *parent = nullptr);
    ~KMacroEditWidget() override;

    // File events to tile records; cursor positions are dropped for Corvo mice.
    static QList<KMacroEditItemData> macroItemsToEditItems(const QList<MacroItem> &items,
                                                           int mouseType);
    // Tile records to file events; each delay is added to the event before it.
    static QList<MacroItem> editItemsToMacroItems(const QList<KMacroEditItemData> &records);

    // What the editor shows and is doing, for the page and for tests.
    QString currentFilePath() const { return filePath; }
    QList<KMacroEditItemData> itemsData() const;
    QList<KMacroEditWidgetItem *> itemWidgets() const { return items; }
    int currentEventCount() const { return eventCount; }
    int currentFirstRow() const { return firstRow; }
    bool isAcceptingInput() const { return acceptInput; }
    bool isRecording() const { return recording; }
    bool isEditMode() const { return editMode; }
    KMacroEditWidgetItem *selectedTile() const { return selectedItem; }
    KMacroEditMenu *tileMenu() const { return editMenu; }

signals:
    void sigEditFinish(QString rootPath, QString selectFile);

public slots:
    void initWidgetByPath(QString path);
    void initWidgetByData(QList<KMacroEditItemData> data);
    void slotReloadView();

protected slots:
    void slotItemClicked(Qt::MouseButton button, KMacroEditWidgetItem *item);
    void slotItemEdited(KMacroEditWidgetItem *item);
    void slotMenuClicked(QString btnName);

private slots:
    void on_mIgnoreDelay_clicked();
    void on_mIgnoreDelayText_clicked();
    void on_mCycleNum_clicked();
    void on_mCycleNumText_clicked();
    void on_mKeySwitch_clicked();
    void on_mKeySwitchText_clicked();
    void on_mPlay_clicked();
    void on_mPlayText_clicked();
    void on_mCycleUp_clicked();
    void on_mCycleDown_clicked();
    void on_lineEdit_CycleNum_editingFinished();
    void on_mStartRecodeBtn_clicked();
    void on_mOKBtn_clicked();
    void on_mCancelBtn_clicked();
    void on_mCleanBtn_clicked();
    void slot_sliderMoved(int position);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    // Tab and Shift+Tab are keys to record, not focus moves, while input is awaited.
    bool focusNextPrevChild(bool next) override;

private:
    void recordResult(int type, int value, bool released);
    KMacroEditWidgetItem *insertItemAfter(int index, KMacroEditItemType type);
    void saveMacroFile(const QString &path);
    void loadMacroSettings(const QString &path);
    void relayoutItems(bool placeTiles);
    void layoutButtons();
    void placeTilesInGrid();
    void armRecordInput();
    void removeLastItems(int count);
    void removeItemAt(int index);
    void removeAllItems();
    KMacroEditWidgetItem *createEditItem(KMacroEditItemType type, QWidget *parent);
    KMacroEditWidgetItem *addTile(int index, const KMacroEditItemData &data);
    bool refuseAtEventLimit();
    void startRecording();
    void stopRecording();
    void keyEvent(QKeyEvent *event, bool released);
    void selectTile(KMacroEditWidgetItem *item);
    void setModePair(int macroType);
    int checkedMacroType() const;
    int repeatCount() const;
    int lastGridRow() const;
    int maxFirstRow() const;

    Ui::KMacroEditWidget *ui;
    QScrollBar *scrollBar = nullptr;
    int firstRow = 0;
    KMacroEditMenu *editMenu = nullptr;
    bool editMode = false;
    bool acceptInput = false;
    bool recording = false;
    QDateTime lastEventTime;
    int eventCount = 0;
    KMacroEditWidgetItem *selectedItem = nullptr;
    QList<KMacroEditWidgetItem *> items;
    QVector<KMacroEditWidgetItem *> waitingItems;
    QString filePath;
    JsonHandle jsonHandle;
    int maxRepeatTimes = 65533;
    MyIntValidator *validator = nullptr;
    // Opens the input 100 ms after a tile starts waiting, so the click that asked for the
    // tile is not taken as its event. Stopped when nothing waits any more.
    QTimer armTimer;
};
