// Tests of the options column of the save-data dialog: options widgets made
// for the rows in view only, the values chosen in them kept when rows leave
// the view, are sorted or change format, the keys reaching them as the other
// cells, and the save using the options of every row, shown or not. The dialog is run
// through the modal runner and shown as a user sees it.
#include "qTarnelGUITestModal.h"

#include "qTarnelApplication.h"
#include "qTarnelIOManager.h"
#include "qTarnelNodeWriter.h"
#include "qTarnelNodeWriterOptionsWidget.h"
#include "qTarnelSaveDataDialog_p.h"

#include <vtkKSDLLinearTransformNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLStorageNode.h>

#include <QCheckBox>
#include <QHeaderView>
#include <QScrollBar>
#include <QSet>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace
{
qTarnelIOManager* ioManager()
{
  return qTarnelApplication::application()->ioManager();
}

vtkKSDLScene* scene()
{
  return qTarnelApplication::application()->ksdlScene();
}

/// The writers below take part only while these tests run (the IO manager
/// keeps what is registered).
bool WritersActive = false;

/// The scene's writer: one format, nothing written.
class SceneFileWriter : public qTarnelFileWriter
{
public:
  QString description() const override { return "Scene"; }
  qTarnelIO::IOFileType fileType() const override { return "SceneFile"; }
  bool canWriteObject(vtkObject* object) const override { return WritersActive && vtkKSDLScene::SafeDownCast(object); }
  double canWriteObjectConfidence(vtkObject* object) const override { return this->canWriteObject(object) ? 0.5 : 0.0; }
  QStringList extensions(vtkObject*) const override { return QStringList() << "Scene File (.ksdl)"; }
  bool write(const qTarnelIO::IOProperties&) override { return true; }
};

/// The transforms' writer, counting the options it makes and recording what
/// each write is asked for (nothing is written).
class RecordingTransformWriter : public qTarnelNodeWriter
{
public:
  RecordingTransformWriter()
    : qTarnelNodeWriter("Transforms", "TransformFile", QStringList() << "vtkKSDLTransformNode", true)
  {
  }
  bool canWriteObject(vtkObject* object) const override
  {
    return WritersActive && this->qTarnelNodeWriter::canWriteObject(object);
  }
  double canWriteObjectConfidence(vtkObject* object) const override
  {
    return WritersActive ? this->qTarnelNodeWriter::canWriteObjectConfidence(object) : 0.0;
  }
  qTarnelIOOptions* options() const override
  {
    ++this->OptionsMade;
    return this->qTarnelNodeWriter::options();
  }
  bool write(const qTarnelIO::IOProperties& properties) override
  {
    this->Writes[properties.value("nodeID").toString()] = properties;
    this->setWrittenNodes(QStringList() << properties.value("nodeID").toString());
    return true;
  }
  mutable int OptionsMade = 0;
  QMap<QString, qTarnelIO::IOProperties> Writes;
};

QTableWidget* saveTable(QDialog* window)
{
  return window->findChild<QTableWidget*>("FileWidget");
}

/// The row of the node named \a name (-1: none).
int rowOfNode(QTableWidget* table, const QString& name)
{
  for (int row = 0; row < table->rowCount(); ++row)
  {
    if (table->item(row, 4) && table->item(row, 4)->text() == name)
    {
      return row;
    }
  }
  return -1;
}

/// The rows whose options cell holds a widget, in row order.
QList<int> rowsWithOptions(QTableWidget* table)
{
  QList<int> rows;
  for (int row = 0; row < table->rowCount(); ++row)
  {
    if (table->cellWidget(row, 3))
    {
      rows << row;
    }
  }
  return rows;
}

/// The rows drawn in the table's viewport (wholly or in part).
QList<int> rowsInView(QTableWidget* table)
{
  QList<int> rows;
  const QRect view = table->viewport()->rect();
  for (int row = 0; row < table->rowCount(); ++row)
  {
    if (!table->isRowHidden(row) && table->rowViewportPosition(row) + table->rowHeight(row) > 0 &&
        table->rowViewportPosition(row) < view.height())
    {
      rows << row;
    }
  }
  return rows;
}

/// The compression box of the row's options widget (null without one).
QCheckBox* compressionBox(QTableWidget* table, int row)
{
  QWidget* options = table->cellWidget(row, 3);
  return options ? options->findChild<QCheckBox*>("UseCompressionCheckBox") : nullptr;
}

/// Brings the row into the view, as a user scrolls to it.
void scrollTo(QTableWidget* table, int row)
{
  table->scrollToItem(table->item(row, 0), QAbstractItemView::PositionAtCenter);
}

/// Shows the dialog's window as a user sees it.
bool showWindow(QDialog* window)
{
  window->resize(900, 400);
  window->show();
  return QTest::qWaitForWindowExposed(window);
}
} // namespace

class qTarnelSaveDataDialogTest : public QObject
{
  Q_OBJECT
private slots:
  void initTestCase();
  void init();
  void cleanupTestCase();

  void optionsWidgetsAreMadeForTheRowsInView();
  void keysReachTheOptionsAsTheOtherCells();
  void optionValuesAreKept_data();
  void optionValuesAreKept();
  void saveUsesTheOptionsOfEveryRow();

private:
  /// \a count transforms named "t0", "t1"..., each with its storage node.
  void addTransforms(int count);

  RecordingTransformWriter* Writer = nullptr;
  QTemporaryDir Folder;
};

void qTarnelSaveDataDialogTest::initTestCase()
{
  QVERIFY(this->Folder.isValid());
  this->Writer = new RecordingTransformWriter;
  ioManager()->registerIO(this->Writer);
  ioManager()->registerIO(new SceneFileWriter);
  WritersActive = true;
}

void qTarnelSaveDataDialogTest::init()
{
  scene()->Clear(false);
  scene()->SetURL("");
  scene()->SetRootDirectory(this->Folder.path().toUtf8().constData());
  this->Writer->OptionsMade = 0;
  this->Writer->Writes.clear();
  qTarnelApplication::application()->userSettings()->setValue("ioManager/SaveDataDialogShowOptions", false);
}

void qTarnelSaveDataDialogTest::cleanupTestCase()
{
  WritersActive = false;
  scene()->Clear(false);
  qTarnelApplication::application()->userSettings()->setValue("ioManager/SaveDataDialogShowOptions", false);
}

void qTarnelSaveDataDialogTest::addTransforms(int count)
{
  for (int i = 0; i < count; ++i)
  {
    vtkKSDLStorableNode* node = vtkKSDLStorableNode::SafeDownCast(
      scene()->AddNewNodeByClass("vtkKSDLLinearTransformNode", QString("t%1").arg(i).toStdString()));
    QVERIFY(node && node->AddDefaultStorageNode());
  }
}

void qTarnelSaveDataDialogTest::optionsWidgetsAreMadeForTheRowsInView()
{
  const int count = 120;
  this->addTransforms(count);
  qTarnelSaveDataDialog dialog;
  qTarnelGUITestModal modal;
  int rows = 0;
  int madeHidden = -1;
  QList<int> shownAtTop, viewAtTop, shownAtBottom, viewAtBottom;
  int madeAtTop = -1;
  int madeAfterScrolling = -1;
  int scrolledRows = 0;
  int livingWhileScrolling = 0;
  bool focusedKept = false;
  int livingHidden = -1;
  modal.then([&](QDialog* window) {
    QTableWidget* table = saveTable(window);
    rows = table->rowCount();
    if (!showWindow(window))
    {
      return int(QDialog::Rejected);
    }
    // Hidden options: none made.
    madeHidden = this->Writer->OptionsMade;
    window->findChild<QCheckBox*>("ShowMoreCheckBox")->setChecked(true);
    madeAtTop = this->Writer->OptionsMade;
    shownAtTop = rowsWithOptions(table);
    viewAtTop = rowsInView(table);
    // Scrolled through the whole table a page at a time: each page's rows
    // get theirs, the rows that left the view lose theirs.
    QScrollBar* bar = table->verticalScrollBar();
    for (int value = bar->minimum(); value <= bar->maximum(); value += qMax(1, bar->pageStep()))
    {
      bar->setValue(value);
      livingWhileScrolling = qMax(livingWhileScrolling, rowsWithOptions(table).size());
      scrolledRows = qMax(scrolledRows, rowsInView(table).size());
    }
    table->scrollToBottom();
    madeAfterScrolling = this->Writer->OptionsMade;
    shownAtBottom = rowsWithOptions(table);
    viewAtBottom = rowsInView(table);
    // The focused options stay while their row is out of view.
    const int last = viewAtBottom.value(viewAtBottom.size() / 2, -1);
    QCheckBox* box = compressionBox(table, last);
    if (box)
    {
      window->activateWindow();
      box->setFocus();
      table->scrollToTop();
      focusedKept = compressionBox(table, last) == box && window->focusWidget() == box;
    }
    window->findChild<QCheckBox*>("ShowMoreCheckBox")->setChecked(false);
    livingHidden = rowsWithOptions(table).size();
    window->hide();
    return int(QDialog::Rejected);
  });
  QVERIFY(!dialog.exec());
  QCOMPARE(rows, count + 1);
  QCOMPARE(madeHidden, 0);
  // The rows in view have their options, the others none.
  QVERIFY(!viewAtTop.isEmpty());
  QVERIFY(viewAtTop.size() < count / 2);
  // The scene row's options are not the transforms'.
  shownAtTop.removeAll(0);
  viewAtTop.removeAll(0);
  QCOMPARE(shownAtTop, viewAtTop);
  // Made for the rows in view (one or two more when the view's height
  // changed as the columns were sized).
  QVERIFY2(madeAtTop >= viewAtTop.size() && madeAtTop <= viewAtTop.size() + 2, qPrintable(QString::number(madeAtTop)));
  QCOMPARE(shownAtBottom, viewAtBottom);
  QVERIFY(viewAtBottom.contains(count));
  // Never more living widgets than rows in view; every row's made about
  // once on the way down.
  QVERIFY2(livingWhileScrolling <= scrolledRows,
    qPrintable(QString("%1 %2").arg(livingWhileScrolling).arg(scrolledRows)));
  QVERIFY2(madeAfterScrolling <= count + 2 * scrolledRows, qPrintable(QString::number(madeAfterScrolling)));
  QVERIFY(focusedKept);
  QCOMPARE(livingHidden, 0);
}

void qTarnelSaveDataDialogTest::keysReachTheOptionsAsTheOtherCells()
{
  this->addTransforms(80);
  qTarnelSaveDataDialog dialog;
  qTarnelGUITestModal modal;
  QStringList path;
  QStringList pathFar;
  bool outOfTheChain = false;
  modal.then([&](QDialog* window) {
    QTableWidget* table = saveTable(window);
    if (!showWindow(window))
    {
      return int(QDialog::Rejected);
    }
    // The keys are sent to the focused field: the window need not be active.
    window->activateWindow();
    window->findChild<QCheckBox*>("ShowMoreCheckBox")->setChecked(true);
    // Where the focus is: a row's options, or a cell of the table (its field).
    auto where = [&]() {
      QWidget* focus = window->focusWidget();
      for (int row : rowsWithOptions(table))
      {
        if (focus && table->cellWidget(row, 3)->isAncestorOf(focus))
        {
          return QString("options %1").arg(row);
        }
      }
      if (focus == table || table->isAncestorOf(focus))
      {
        return QString("cell %1,%2").arg(table->currentRow()).arg(table->currentColumn());
      }
      return QString("outside");
    };
    // From a row's folder field: Tab, Tab, Backtab, Backtab.
    auto walk = [&](int row, QStringList& steps) {
      table->setFocus();
      table->setCurrentCell(row, 2);
      steps << where();
      for (Qt::Key key : { Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Backtab })
      {
        QTest::keyClick(window->focusWidget(), key);
        steps << where();
      }
    };
    walk(2, path);
    QCheckBox* box = compressionBox(table, 2);
    outOfTheChain = box && !(box->focusPolicy() & Qt::TabFocus);
    // Far down, in the rows made as the table scrolled.
    scrollTo(table, 60);
    walk(60, pathFar);
    window->hide();
    return int(QDialog::Rejected);
  });
  QVERIFY(!dialog.exec());
  QCOMPARE(path, QStringList() << "cell 2,2"
                               << "options 2"
                               << "cell 3,0"
                               << "options 2"
                               << "cell 2,2");
  QCOMPARE(pathFar, QStringList() << "cell 60,2"
                                  << "options 60"
                                  << "cell 61,0"
                                  << "options 60"
                                  << "cell 60,2");
  // The options' fields are not in the dialog's own tab chain.
  QVERIFY(outOfTheChain);
}

void qTarnelSaveDataDialogTest::optionValuesAreKept_data()
{
  QTest::addColumn<QString>("action");
  QTest::addColumn<bool>("kept");
  QTest::newRow("scrolled away and back") << "scroll" << true;
  QTest::newRow("options hidden and shown") << "hide" << true;
  QTest::newRow("rows sorted") << "sort" << true;
  QTest::newRow("another row's format changed") << "other format" << true;
  QTest::newRow("its name edited") << "name" << true;
  QTest::newRow("its format changed") << "format" << false;
}

void qTarnelSaveDataDialogTest::optionValuesAreKept()
{
  QFETCH(QString, action);
  QFETCH(bool, kept);
  this->addTransforms(80);
  qTarnelSaveDataDialog dialog;
  qTarnelGUITestModal modal;
  bool defaultState = false;
  bool shownAgain = !kept;
  bool shownFar = !kept;
  int madeAgain = 0;
  QString optionsState;
  modal.then([&](QDialog* window) {
    QTableWidget* table = saveTable(window);
    qTarnelSaveDataDialogPrivate* d = static_cast<qTarnelSaveDataDialogPrivate*>(window);
    if (!showWindow(window))
    {
      return int(QDialog::Rejected);
    }
    window->findChild<QCheckBox*>("ShowMoreCheckBox")->setChecked(true);
    // A near row and a far row get the other compression than proposed.
    QCheckBox* nearBox = compressionBox(table, rowOfNode(table, "t2"));
    if (!nearBox)
    {
      return int(QDialog::Rejected);
    }
    defaultState = nearBox->isChecked();
    nearBox->setChecked(!defaultState);
    scrollTo(table, rowOfNode(table, "t70"));
    if (QCheckBox* farBox = compressionBox(table, rowOfNode(table, "t70")))
    {
      farBox->setChecked(!defaultState);
    }
    table->scrollToTop();
    const int made = this->Writer->OptionsMade;
    const int row = rowOfNode(table, "t2");
    if (action == "scroll")
    {
      table->scrollToBottom();
      table->scrollToTop();
    }
    else if (action == "hide")
    {
      window->findChild<QCheckBox*>("ShowMoreCheckBox")->setChecked(false);
      window->findChild<QCheckBox*>("ShowMoreCheckBox")->setChecked(true);
    }
    else if (action == "sort")
    {
      // By name, last first: t2 moves far down, out of view.
      table->sortItems(4, Qt::DescendingOrder);
      table->scrollToTop();
    }
    else if (action == "other format" || action == "format")
    {
      const int changed = rowOfNode(table, action == "format" ? "t2" : "t3");
      QTableWidgetItem* formats = table->item(changed, 1);
      const int index = formats->data(qTarnelSaveDataDialogPrivate::FormatIndexRole).toInt();
      const int count = formats->data(qTarnelSaveDataDialogPrivate::FormatsRole).toStringList().size();
      if (count > 1)
      {
        formats->setData(qTarnelSaveDataDialogPrivate::FormatIndexRole, index == 0 ? 1 : 0);
      }
      optionsState = count > 1 ? QString() : QString("a single format");
    }
    else if (action == "name")
    {
      table->item(row, 0)->setText("renamed");
    }
    const int nowRow = rowOfNode(table, "t2");
    scrollTo(table, nowRow);
    QCheckBox* again = compressionBox(table, nowRow);
    shownAgain = again && again->isChecked() == !defaultState;
    madeAgain = this->Writer->OptionsMade - made;
    // What the row's options ask for follows what they show.
    const qTarnelIO::IOProperties properties = d->optionProperties(nowRow);
    if (again && properties.value("useCompression", again->isChecked() ? 1 : 0).toInt() != (again->isChecked() ? 1 : 0))
    {
      optionsState = "the options ask for another compression than they show";
    }
    const int farRow = rowOfNode(table, "t70");
    table->scrollToItem(table->item(farRow, 0));
    QCheckBox* far = compressionBox(table, farRow);
    shownFar = far && far->isChecked() == !defaultState;
    window->hide();
    return int(QDialog::Rejected);
  });
  QVERIFY(!dialog.exec());
  QVERIFY2(optionsState.isEmpty(), qPrintable(optionsState));
  QCOMPARE(shownAgain, kept);
  QVERIFY(shownFar);
  if (action != "other format")
  {
    // The row's options were made again.
    QVERIFY(madeAgain > 0);
  }
}

void qTarnelSaveDataDialogTest::saveUsesTheOptionsOfEveryRow()
{
  const int count = 80;
  this->addTransforms(count);
  qTarnelSaveDataDialog dialog;
  qTarnelGUITestModal modal;
  bool saved = false;
  bool chosen = false;
  QString neverShownID;
  QString farID;
  bool neverHadOptions = false;
  qTarnelIO::IOProperties proposed;
  modal.then([&](QDialog* window) {
    QTableWidget* table = saveTable(window);
    qTarnelSaveDataDialogPrivate* d = static_cast<qTarnelSaveDataDialogPrivate*>(window);
    if (!showWindow(window))
    {
      return int(QDialog::Rejected);
    }
    window->findChild<QCheckBox*>("ShowMoreCheckBox")->setChecked(true);
    // A far row's compression changed, then the view back at the top.
    const int far = rowOfNode(table, "t60");
    const int never = rowOfNode(table, "t75");
    neverHadOptions = !table->cellWidget(never, 3);
    scrollTo(table, far);
    neverHadOptions = neverHadOptions && !table->cellWidget(never, 3);
    QCheckBox* box = compressionBox(table, far);
    if (!box)
    {
      return int(QDialog::Rejected);
    }
    chosen = !box->isChecked();
    box->setChecked(chosen);
    table->scrollToTop();
    neverHadOptions = neverHadOptions && !table->cellWidget(never, 3) && !table->cellWidget(far, 3);
    // A row never shown: what a widget of its own would propose.
    qTarnelNodeWriterOptionsWidget fresh;
    fresh.setFileName(d->file(never).absoluteFilePath());
    fresh.setObject(d->object(never));
    proposed = fresh.properties();
    neverShownID = table->item(never, 0)->data(qTarnelSaveDataDialogPrivate::NodeIDRole).toString();
    farID = table->item(far, 0)->data(qTarnelSaveDataDialogPrivate::NodeIDRole).toString();
    // Only the far row, the row never shown and a row in view are saved.
    const QSet<int> saving = { far, never, rowOfNode(table, "t1") };
    for (int row = 0; row < table->rowCount(); ++row)
    {
      table->item(row, 0)->setCheckState(saving.contains(row) ? Qt::Checked : Qt::Unchecked);
    }
    QMetaObject::invokeMethod(window, "save", Q_RETURN_ARG(bool, saved));
    window->hide();
    return int(QDialog::Rejected);
  });
  QVERIFY(!dialog.exec());
  QVERIFY(saved);
  // The far row's widget went when it left the view; the other never had one.
  QVERIFY(neverHadOptions);
  QCOMPARE(this->Writer->Writes.size(), 3);
  QVERIFY(this->Writer->Writes.contains(farID));
  QCOMPARE(this->Writer->Writes.value(farID).value("useCompression").toInt(), chosen ? 1 : 0);
  // The row never shown asks for what its options propose.
  QVERIFY(this->Writer->Writes.contains(neverShownID));
  const qTarnelIO::IOProperties written = this->Writer->Writes.value(neverShownID);
  for (auto it = proposed.constBegin(); it != proposed.constEnd(); ++it)
  {
    QCOMPARE(written.value(it.key()), it.value());
  }
}

//-----------------------------------------------------------------------------
QObject* newSaveDataDialogTest()
{
  return new qTarnelSaveDataDialogTest;
}

#include "qTarnelSaveDataDialogTest.moc"
