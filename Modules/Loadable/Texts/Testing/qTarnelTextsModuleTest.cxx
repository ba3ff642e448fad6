// Tests of the Texts module in a running application (testing mode, Python
// off): the module loaded from the application home, its reader (file
// types, confidence, names, failed reads), the writer, the "Texts" subject
// hierarchy plug-in, the text widget (modes, edits, auto-save, text changed
// by others) and the panel; a text edited and saved is written exactly
// (UTF-8, line ends kept), and showing a node never modifies it.

#include <qTarnelTextsModuleWidget.h>
#include <qTarnelTextsReader.h>

#include <qKSDLTextWidget.h>
#include <qTarnelSubjectHierarchyPluginHandler.h>
#include <qTarnelSubjectHierarchyTextsPlugin.h>
#include <vtkTarnelTextsLogic.h>

#include <qTarnelAbstractModule.h>
#include <qTarnelApplication.h>
#include <qTarnelCoreIOManager.h>
#include <qTarnelLoadableModuleFactory.h>
#include <qTarnelModuleFactoryManager.h>
#include <qTarnelModuleManager.h>

#include <qKSDLNodeComboBox.h>
#include <qKSDLWidget.h>

#include <ctkCollapsibleButton.h>

#include <vtkKSDLMessageCollection.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSubjectHierarchyNode.h>
#include <vtkKSDLTextNode.h>
#include <vtkKSDLTextStorageNode.h>

#include <vtkCollection.h>
#include <vtkSmartPointer.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>

// Qt Test runs the private slots in the order of their declaration, and a slot ending in "_data"
// supplies the rows for the slot it is named after. The tests share one application, one scene and
// one module panel, so each has to leave the panel as it found it. Tests of the text widget alone
// make their own widget and a node outside the scene.
class qTarnelTextsModuleTester : public QObject
{
  Q_OBJECT
private Q_SLOTS:
  void initTestCase();
  void cleanup();
  void moduleDescription();
  void readerAndWriterRegistered();
  void confidence_data();
  void confidence();
  void loadKeepsTheFile_data();
  void loadKeepsTheFile();
  void loadNamesAreUnique();
  void failedLoadAddsNothing();
  void textWithZeroBytesIsRefused_data();
  void textWithZeroBytesIsRefused();
  void editedAndSavedWritesExactly_data();
  void editedAndSavedWritesExactly();
  void widgetWithoutNode();
  void explicitEditing();
  void editsKeptWhenOthersChangeTheText();
  void autoSave();
  void readOnly();
  void otherNodeEndsEditing();
  void panel();
  void showingNeverModifies_data();
  void showingNeverModifies();
  void subjectHierarchyPlugin_data();
  void subjectHierarchyPlugin();

private:
  // These helpers are no slots, so Qt Test does not run them as tests.
  QString write(const QString& name, const QByteArray& content);
  vtkKSDLTextNode* load(const QString& file, vtkKSDLMessageCollection* messages = nullptr);
  QByteArray read(const QString& file);
  bool save(vtkKSDLTextNode* node, const QString& file);
  qTarnelTextsModuleWidget* panelWidget();

  // Deleted with its content when the tester is destroyed. Tests reuse names such as "notes.txt";
  // write() truncates, so the later content replaces the earlier one.
  QTemporaryDir Dir;
};

namespace
{
qTarnelApplication* app()
{
  // initTestCase() checks this pointer first; the later tests use it unchecked.
  return qTarnelApplication::application();
}

qTarnelAbstractModule* textsModule()
{
  // The module is looked up by name at each call. It can be found only after initTestCase() has
  // loaded the modules, which is why that function ends with a check of this result.
  return qobject_cast<qTarnelAbstractModule*>(app()->moduleManager()->module("Texts"));
}

int countNodes(const char* className)
{
  // Tests compare this count before and after a step, so nodes that are in the scene for other
  // reasons do not matter.
  return app()->ksdlScene()->GetNumberOfNodesByClass(className);
}

void typeAtEnd(QTextEdit* edit, const QString& text)
{
  // The text is sent as key events, one character at a time, so that the edit treats it as user
  // input and not as a text set by the program. The loop goes over UTF-16 units: a character that
  // needs two of them, such as an emoji, would arrive as two events.
  QTextCursor cursor = edit->textCursor();
  cursor.movePosition(QTextCursor::End);
  edit->setTextCursor(cursor);
  for (const QChar character : text)
  {
    if (character.unicode() < 128)
    {
      QTest::keyClicks(edit, QString(character));
      continue;
    }
    // Keys the test's keyboard has no code for come as typed text.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(character));
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(character));
    // sendEvent() delivers at once and does not take ownership, so the events can live on the
    // stack; postEvent() would need them on the heap.
    QApplication::sendEvent(edit, &press);
    QApplication::sendEvent(edit, &release);
  }
}
} // namespace

//-----------------------------------------------------------------------------
QString qTarnelTextsModuleTester::write(const QString& name, const QByteArray& content)
{
  // The file is opened without QIODevice::Text, so line ends reach the disk exactly as given.
  const QString path = this->Dir.filePath(name);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
  {
    // The check macros leave their function with a plain return, which does not suit one that
    // returns a string; qFatal() ends the run instead.
    qFatal("cannot write %s", qPrintable(path));
  }
  return path;
}

//-----------------------------------------------------------------------------
QByteArray qTarnelTextsModuleTester::read(const QString& path)
{
  QFile file(path);
  // The replacement text makes an unreadable file fail the comparison even where an empty file is
  // expected; an empty result would pass there.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

//-----------------------------------------------------------------------------
vtkKSDLTextNode* qTarnelTextsModuleTester::load(const QString& file, vtkKSDLMessageCollection* messages)
{
  // Loads through the I/O manager, as the application does, and returns the first loaded node, or
  // null if there is none or it is not a text node. Messages go to the caller's collection, or to
  // a local one that is dropped on return.
  qTarnelIO::IOProperties properties;
  properties["fileName"] = file;
  vtkNew<vtkKSDLMessageCollection> own;
  return vtkKSDLTextNode::SafeDownCast(
    app()->coreIOManager()->loadNodesAndGetFirst("TextFile", properties, messages ? messages : own.GetPointer()));
}

//-----------------------------------------------------------------------------
bool qTarnelTextsModuleTester::save(vtkKSDLTextNode* node, const QString& file)
{
  qTarnelIO::IOProperties properties;
  // The node is passed by its ID, so it has to be in the scene.
  properties["nodeID"] = QString::fromUtf8(node->GetID());
  properties["fileName"] = file;
  return app()->coreIOManager()->saveNodes("TextFile", properties);
}

//-----------------------------------------------------------------------------
qTarnelTextsModuleWidget* qTarnelTextsModuleTester::panelWidget()
{
  // The tests count on getting the same panel at each call: cleanup() cancels through it the edits
  // that a test started.
  return dynamic_cast<qTarnelTextsModuleWidget*>(textsModule()->widgetRepresentation());
}

//-----------------------------------------------------------------------------
void qTarnelTextsModuleTester::initTestCase()
{
  // Runs once before the tests; when a check fails here, Qt Test skips the others. The steps below
  // build on each other: the factory and the search paths must be set before modules are
  // registered, and modules must be registered before they are instantiated and instantiated
  // before they are loaded.
  QVERIFY(app());
  QVERIFY(this->Dir.isValid());
  qTarnelModuleFactoryManager* factoryManager = app()->moduleManager()->factoryManager();
  factoryManager->registerFactory(new qTarnelLoadableModuleFactory);
  // The paths come from the application home, which main() sets through TARNEL_HOME before the
  // application is created.
  factoryManager->setSearchPaths(qTarnelModuleFactoryManager::modulePaths(app()->tarnelHome()));
  factoryManager->registerModules();
  factoryManager->instantiateModules();
  factoryManager->loadModules();
  QVERIFY(textsModule());
}

//-----------------------------------------------------------------------------
void qTarnelTextsModuleTester::cleanup()
{
  // Runs after each test and after each data row. Take() adopts the reference that the scene hands
  // over, which would leak otherwise. The collection is separate from the scene's own list, so
  // nodes can be removed while looping over it.
  vtkSmartPointer<vtkCollection> nodes =
    vtkSmartPointer<vtkCollection>::Take(app()->ksdlScene()->GetNodesByClass("vtkKSDLTextNode"));
  qTarnelTextsModuleWidget* widget = this->panelWidget();
  // A failed check leaves its test at once, maybe in the middle of editing. Cancelling here,
  // before the nodes go, keeps the next test from finding the shared panel in edit mode.
  widget->findChild<qKSDLTextWidget*>("TextWidget")->cancelEdits();
  for (int i = 0; i < nodes->GetNumberOfItems(); ++i)
  {
    app()->ksdlScene()->RemoveNode(vtkKSDLNode::SafeDownCast(nodes->GetItemAsObject(i)));
  }
}

//-----------------------------------------------------------------------------
void qTarnelTextsModuleTester::moduleDescription()
{
  qTarnelAbstractModule* module = textsModule();
  QCOMPARE(module->title(), QString("Texts"));
  QCOMPARE(module->categories(), QStringList() << "Informatics");
  QCOMPARE(module->associatedNodeTypes(), QStringList() << "vtkKSDLTextNode");
  QVERIFY(module->dependencies().isEmpty());
  QVERIFY(!module->icon().isNull());
  // The link is taken from the module itself, so only the sentence before it is fixed here.
  QCOMPARE(module->helpText(),
    QString("A module to create, edit and manage text data in the scene.<br>") + module->defaultDocumentationLink());
  QVERIFY(vtkTarnelTextsLogic::SafeDownCast(module->logic()));
  // The lookup must give this module alone: a second module that claims the same node class fails
  // the comparison.
  QCOMPARE(app()->modulesAssociatedWithNodeType("vtkKSDLTextNode"), QStringList() << "Texts");
}

//-----------------------------------------------------------------------------
void qTarnelTextsModuleTester::readerAndWriterRegistered()
{
  const QList<qTarnelFileReader*> readers = app()->coreIOManager()->readers("TextFile");
  // Exactly one reader is expected, so registering it twice shows up here as 2.
  QCOMPARE(readers.size(), 1);
  qTarnelTextsReader* reader = qobject_cast<qTarnelTextsReader*>(readers[0]);
  QVERIFY(reader);
  QCOMPARE(reader->description(), QString("Text file"));
  QCOMPARE(reader->extensions(), QStringList() << "Text file (*.txt)"
                                               << "XML document (*.xml)"
                                               << "JSON document (*.json)");
  vtkKSDLNode* node = app()->ksdlScene()->AddNewNodeByClass("vtkKSDLTextNode", "w");
  // The writer is checked through a node: the file type found for a text node must be the one the
  // reader uses, so that a saved text can be loaded again.
  QCOMPARE(app()->coreIOManager()->fileWriterFileType(node), QString("TextFile"));
  app()->ksdlScene()->RemoveNode(node);
  QVERIFY(qobject_cast<qTarnelSubjectHierarchyTextsPlugin*>(
    qTarnelSubjectHierarchyPluginHandler::instance()->pluginByName("Texts")));
}

//-----------------------------------------------------------------------------
void qTarnelTextsModuleTester::confidence_data()
{
  QTest::addColumn<QString>("fileName");
  QTest::addColumn<double>("expected");
  // The scores fit 0.5 plus 0.01 for each character of the matched extension: ".txt" has 4 and
  // gives 0.54, ".json" has 5 and gives 0.55.
  QTest::newRow("txt") << "notes.txt" << 0.54;
  QTest::newRow("xml") << "notes.xml" << 0.54;
  QTest::newRow("json") << "notes.json" << 0.55;
  QTest::newRow("JSON in capitals") << "NOTES.JSON" << 0.55;
  // The pattern has to match the end of the name, and this one ends in "~".
  QTest::newRow("a backup copy") << "notes.txt~" << 0.0;
  QTest::newRow("another extension") << "notes.nrrd" << 0.0;
  // By its name alone this would score 0.54; confidence() makes a real folder of it.
  QTest::newRow("a folder") << "folder.txt" << 0.0;
}

//-----------------------------------------------------------------------------
void qTarnelTextsModuleTester::confidence()
{
  QFETCH(QString, fileName);
  QFETCH(double, expected);
  QString path;
  if (fileName == "folder.txt")
  {
    // mkpath() also succeeds if the folder exists already.
    QVERIFY(QDir(this->Dir.path()).mkpath(fileName));
    path = this->Dir.filePath(fileName);
  }
  else
  {
    path = this->write(fileName, "text\n");
  }
  // value(0) gives null for an empty list, which the next check reports; readers[0] would assert.
  qTarnelFileReader* reader = app()->coreIOManager()->readers("TextFile").value(0);
  QVERIFY(reader);
  // Decimal scores are not exact in binary, so a small difference is allowed. It is absolute
  // because a relative one would allow nothing in the rows that expect 0.0.
  QVERIFY2(qAbs(reader->canLoadFileConfidence(path) - expected) < 1e-9,
    qPrintable(QString::number(reader->canLoadFileConfidence(path))));
}

//-----------------------------------------------------------------------------
void qTarnelTextsModuleTester::loadKeepsTheFile_data()
{
  QTest::addColumn<QString>("fileName");
  QTest::addColumn<QByteArray>("content");
  QTest::newRow("text") << "notes.txt" << QByteArray("first line\nsecond line\n");
  // The CRLF line ends would come back changed if the file were read or written in text mode with
  // conversion.
  QTest::newRow("xml") << "settings.xml" << QByteArray("<?xml version=\"1.0\"?>\r\n<a b=\"1\"/>\r\n");
  // The literal is split before the "e" because a hexadecimal escape takes in all the hex digits
  // that follow it, and "e" is one.
  QTest::newRow("json") << "values.json"
                        << QByteArray("{ \"name\": \"Gr\xc3\xbc\xc3\x9f"
                                      "e\", \"n\": [1, 2] }");
  // An empty file is a valid text: it must load as a node and not count as a failed read.
  QTest::newRow("empty") << "empty.txt" << QByteArray();
}

//-----------------------------------------------------------------------------
void qTarnelTextsModuleTester::loadKeepsTheFile()
{
  QFETCH(QString, fileName);
  QFETCH(QByteArray, content);
  const QString path = this->write(fileName, content);
  // The manager is called directly here, not through load(), to get the whole collection of loaded
  // nodes and count it.
  const int before = countNodes("vtkKSDLTextNode");
  QStringList loaded;
  qTarnelIO::IOProperties properties;
  properties["fileName"] = path;
  vtkNew<vtkCollection> nodes;
  QVERIFY(app()->coreIOManager()->loadNodes("TextFile", properties, nodes));
  // Only the text node is reported, although a storage node comes with it, as checked further
  // down.
  QCOMPARE(nodes->GetNumberOfItems(), 1);
  QCOMPARE(countNodes("vtkKSDLTextNode"), before + 1);
  vtkKSDLTextNode* node = vtkKSDLTextNode::SafeDownCast(nodes->GetItemAsObject(0));
  QVERIFY(node);
  // The conversion gives an empty array for a null pointer, so the "empty" row passes whether the
  // node holds a null or an empty text.
  QCOMPARE(QByteArray(node->GetText()), content);
  QCOMPARE(node->GetEncoding(), int(VTK_ENCODING_UTF_8));
  // completeBaseName() drops only what follows the last dot: "notes.txt" gives "notes".
  QCOMPARE(QString(node->GetName()), QFileInfo(fileName).completeBaseName());
  vtkKSDLTextStorageNode* storage = vtkKSDLTextStorageNode::SafeDownCast(node->GetStorageNode());
  QVERIFY(storage);
  QCOMPARE(QString::fromUtf8(storage->GetFileName()), path);
  // Saved again elsewhere, the file is the same.
  const QString copy = this->Dir.filePath("copy-" + fileName);
  QVERIFY(this->save(node, copy));
  QCOMPARE(this->read(copy), content);
}

//-----------------------------------------------------------------------------
void qTarnelTextsModuleTester::loadNamesAreUnique()
{
  // This node already has the name that "notes.txt" would give. The loaded node must get another
  // one that still begins with "notes"; how the name goes on is left open, and the older node must
  // keep its own.
  vtkKSDLNode* existing = app()->ksdlScene()->AddNewNodeByClass("vtkKSDLTextNode", "notes");
  vtkKSDLTextNode* node = this->load(this->write("notes.txt", "x"));
  QVERIFY(node);
  QVERIFY(QString(node->GetName()) != "notes");
  QVERIFY(QString(node->GetName()).startsWith("notes"));
  QCOMPARE(QString(existing->GetName()), QString("notes"));
}

//-----------------------------------------------------------------------------
void qTarnelTextsModuleTester::failedLoadAddsNothing()
{
  const int texts = countNodes("vtkKSDLTextNode");
  // A load makes a text node and a storage node, so both counts must be back at their old values
  // after a failure.
  const int storages = countNodes("vtkKSDLTextStorageNode");
  qTarnelTextsReader* reader = qobject_cast<qTarnelTextsReader*>(app()->coreIOManager()->readers("TextFile").value(0));
  QVERIFY(reader);
  // The reader is used without the manager, so the test gives it the scene itself.
  reader->setKSDLScene(app()->ksdlScene());
  qTarnelIO::IOProperties properties;
  properties["fileName"] = this->Dir.filePath("missing.txt");
  // The expected message has to be announced before the call that logs it; Qt Test also fails the
  // test if the message never comes.
  QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("load: error reading"));
  QVERIFY(!reader->load(properties));
  QCOMPARE(countNodes("vtkKSDLTextNode"), texts);
  QCOMPARE(countNodes("vtkKSDLTextStorageNode"), storages);
  QVERIFY(reader->userMessages()->GetNumberOfMessages() > 0);
  QVERIFY(reader->loadedNodes().isEmpty());
  // Each load starts with no messages.
  QVERIFY(reader->load(qTarnelIO::IOProperties{ { "fileName", this->write("fine.txt", "fine") } }));
  QCOMPARE(reader->userMessages()->GetNumberOfMessages(), 0);
  QCOMPARE(reader->loadedNodes().size(), 1);
  // No file name: nothing is made.
  QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("did not receive fileName property"));
  QVERIFY(!reader->load(qTarnelIO::IOProperties()));
  // The one extra node is that of "fine.txt"; the call without a file name adds none.
  QCOMPARE(countNodes("vtkKSDLTextNode"), texts + 1);
}

//-----------------------------------------------------------------------------
void qTarnelTextsModuleTester::textWithZeroBytesIsRefused_data()
{
  QTest::addColumn<QByteArray>("content");
  QByteArray binary("\x89PNG\r\n\x1a\n", 8);
  // Four zero bytes at offsets 8 to 11 are followed by 1 << 20 = 1048576 characters. A text that
  // ended at the first zero would keep 8 bytes of more than a megabyte.
  binary += QByteArray(4, '\0') + QByteArray(1 << 20, 'x');
  QTest::newRow("binary file") << binary;
  // The length has to be given, as the literal would otherwise end at the zero after "h": 2 bytes
  // of byte order mark plus 5 characters of 2 bytes make 12.
  QTest::newRow("UTF-16 text") << QByteArray("\xff\xfeh\0e\0l\0l\0o\0", 12);
}

void qTarnelTextsModuleTester::textWithZeroBytesIsRefused()
{
  // A text node's text ends at a zero byte: such a file would be cut short
  // and reported read. It is refused, and nothing is added.
  QFETCH(QByteArray, content);
  const int texts = countNodes("vtkKSDLTextNode");
  const int storages = countNodes("vtkKSDLTextStorageNode");
  vtkNew<vtkKSDLMessageCollection> messages;
  QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("load: error reading"));
  // Loading through the manager also checks that the reader's message reaches the collection of
  // the caller.
  QVERIFY(!this->load(this->write("zeros.txt", content), messages));
  QCOMPARE(countNodes("vtkKSDLTextNode"), texts);
  QCOMPARE(countNodes("vtkKSDLTextStorageNode"), storages);
  const QString text = QString::fromStdString(messages->GetAllMessagesAsString());
  QVERIFY2(text.contains("it holds zero bytes"), qPrintable(text));
}

//-----------------------------------------------------------------------------
void qTarnelTextsModuleTester::editedAndSavedWritesExactly_data()
{
  QTest::addColumn<QByteArray>("content");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QByteArray>("expected");
  QTest::newRow("LF, typed at the end") << QByteArray("one\ntwo\n") << "three" << QByteArray("one\ntwo\nthree");
  // QTextEdit gives a line break back as a plain LF whatever was set. This row and the CR row
  // therefore pass only if the kind of line end found in the text is put back on saving.
  QTest::newRow("CRLF kept, typed lines get CRLF")
    << QByteArray("one\r\ntwo\r\n") << "three\nfour" << QByteArray("one\r\ntwo\r\nthree\r\nfour");
  QTest::newRow("CR kept") << QByteArray("one\rtwo") << "!" << QByteArray("one\rtwo!");
  QTest::newRow("no line end at the end") << QByteArray("just one") << "." << QByteArray("just one.");
  // QTextEdit::toPlainText() turns a no-break space into an ordinary one, so the bytes c2 a0
  // survive only if the edited text is fetched in another way or repaired.
  QTest::newRow("UTF-8: accents, CJK, emoji, no-break space")
    << QByteArray("Gr\xc3\xbc\xc3\x9f"
                  "e \xe4\xb8\xad\xe6\x96\x87 \xf0\x9f\x98\x80\xc2\xa0"
                  "end\n")
    << QString::fromUtf8("\xc3\xa9")
    << QByteArray("Gr\xc3\xbc\xc3\x9f"
                  "e \xe4\xb8\xad\xe6\x96\x87 \xf0\x9f\x98\x80\xc2\xa0"
                  "end\n\xc3\xa9");
  QTest::newRow("tabs and trailing spaces") << QByteArray("\ta  \n\n  \t\n") << "b" << QByteArray("\ta  \n\n  \t\nb");
  // With three kinds of line end there is no single kind to put back, so a text saved without a
  // change must be left alone and not rebuilt from the edit.
  QTest::newRow("mixed line ends, saved without a change")
    << QByteArray("a\r\nb\nc\rd") << QString() << QByteArray("a\r\nb\nc\rd");
}

//-----------------------------------------------------------------------------
void qTarnelTextsModuleTester::editedAndSavedWritesExactly()
{
  QFETCH(QByteArray, content);
  QFETCH(QString, typed);
  QFETCH(QByteArray, expected);
  // The text makes a full round trip: file, node, edit, key events, Save button, node, and the
  // same file again.
  const QString path = this->write("edited.txt", content);
  vtkKSDLTextNode* node = this->load(path);
  QVERIFY(node);
  qTarnelTextsModuleWidget* widget = this->panelWidget();
  // mouseClick() aims at the middle of a button, so the panel is shown first to get its layout.
  widget->show();
  QVERIFY(widget->setEditedNode(node));
  auto* textWidget = widget->findChild<qKSDLTextWidget*>("TextWidget");
  QCOMPARE(textWidget->ksdlTextNode(), node);
  QTest::mouseClick(textWidget->findChild<QPushButton*>("EditButton"), Qt::LeftButton);
  QVERIFY(textWidget->isEditing());
  // '\r' stands for the Return key in simulated typing, so a row's "three\nfour" is typed as
  // "three", Return, "four".
  typeAtEnd(textWidget->textEditWidget(), QString(typed).replace('\n', '\r'));
  QTest::mouseClick(textWidget->findChild<QPushButton*>("SaveButton"), Qt::LeftButton);
  QVERIFY(!textWidget->isEditing());
  // The Save button writes to the node, and save() below writes the file. Checking the node first
  // tells whether a difference comes from the editing or from the writer.
  QCOMPARE(QByteArray(node->GetText()), expected);
  QVERIFY(this->save(node, path));
  QCOMPARE(this->read(path), expected);
  widget->hide();
}

//-----------------------------------------------------------------------------
void qTarnelTextsModuleTester::widgetWithoutNode()
{
  qKSDLTextWidget widget;
  // isVisible() is false for each child of a hidden window. Without this call the checks on the
  // Cancel and Save buttons would pass for the wrong reason.
  widget.show();
  QVERIFY(widget.textEditWidget()->isReadOnly());
  QVERIFY(widget.textEditWidget()->toPlainText().isEmpty());
  auto* edit = widget.findChild<QPushButton*>("EditButton");
  QVERIFY(edit->isVisible());
  QVERIFY(!edit->isEnabled());
  QVERIFY(!widget.findChild<QPushButton*>("CancelButton")->isVisible());
  QVERIFY(!widget.findChild<QPushButton*>("SaveButton")->isVisible());
  QVERIFY(widget.wordWrap());
  // Not a text node: no node.
  vtkNew<vtkKSDLTextStorageNode> other;
  widget.setKSDLNode(other);
  QVERIFY(!widget.ksdlNode());
}

//-----------------------------------------------------------------------------
void qTarnelTextsModuleTester::explicitEditing()
{
  // The widget needs no scene, only the node. As the node is declared first, it is destroyed after
  // the widget that shows it.
  vtkNew<vtkKSDLTextNode> node;
  node->SetText("original");
  qKSDLTextWidget widget;
  widget.show();
  // The spy starts before the node is set, so the count of 1 after the click on Edit also shows
  // that setting a first node sends no signal.
  QSignalSpy editing(&widget, SIGNAL(editingChanged(bool)));
  widget.setKSDLTextNode(node);
  QCOMPARE(widget.textEditWidget()->toPlainText(), QString("original"));
  QVERIFY(widget.textEditWidget()->isReadOnly());
  widget.findChild<QPushButton*>("EditButton")->click();
  QCOMPARE(editing.count(), 1);
  QCOMPARE(editing.at(0).at(0).toBool(), true);
  QVERIFY(!widget.textEditWidget()->isReadOnly());
  QVERIFY(!widget.findChild<QPushButton*>("EditButton")->isVisible());
  QVERIFY(widget.findChild<QPushButton*>("SaveButton")->isVisible());
  typeAtEnd(widget.textEditWidget(), " and more");
  QCOMPARE(QString(node->GetText()), QString("original")); // not yet saved
  widget.findChild<QPushButton*>("CancelButton")->click();
  QCOMPARE(widget.textEditWidget()->toPlainText(), QString("original"));
  QCOMPARE(QString(node->GetText()), QString("original"));
  // One signal came from Edit and one from Cancel; typing sends none.
  QCOMPARE(editing.count(), 2);
  // The second round uses the methods in place of the buttons and ends with saving, where the
  // first ended with cancelling.
  widget.startEdits();
  typeAtEnd(widget.textEditWidget(), "!");
  widget.saveEdits();
  QCOMPARE(QString(node->GetText()), QString("original!"));
  QVERIFY(widget.textEditWidget()->isReadOnly());
  QVERIFY(!widget.isEditing());
}

//-----------------------------------------------------------------------------
void qTarnelTextsModuleTester::editsKeptWhenOthersChangeTheText()
{
  vtkNew<vtkKSDLTextNode> node;
  node->SetText("a long first text");
  qKSDLTextWidget widget;
  widget.show();
  widget.setKSDLTextNode(node);
  widget.startEdits();
  typeAtEnd(widget.textEditWidget(), " edited");
  // The node changes while an edit is open. The widget must keep what the user typed and only mark
  // the Save button, since saving now would replace the newer text.
  node->SetText("changed elsewhere");
  QCOMPARE(widget.textEditWidget()->toPlainText(), QString("a long first text edited"));
  auto* save = widget.findChild<QPushButton*>("SaveButton");
  QVERIFY(!save->icon().isNull());
  QCOMPARE(save->toolTip(), QString("The original text has been modified since editing was started"));
  widget.cancelEdits();
  // Cancelling shows the node's present text, not the one from which the editing started.
  QCOMPARE(widget.textEditWidget()->toPlainText(), QString("changed elsewhere"));
  QVERIFY(save->icon().isNull());
  QVERIFY(save->toolTip().isEmpty());
  // A shorter text reloaded puts the cursor at its end.
  node->SetText("short");
  // "short" has 5 characters, so 5 is the last position the cursor can take.
  QCOMPARE(widget.textEditWidget()->textCursor().position(), 5);
}

//-----------------------------------------------------------------------------
void qTarnelTextsModuleTester::autoSave()
{
  vtkNew<vtkKSDLTextNode> node;
  node->SetText("abc");
  qKSDLTextWidget widget;
  widget.show();
  widget.setKSDLTextNode(node);
  widget.startEdits();
  typeAtEnd(widget.textEditWidget(), "d");
  QSignalSpy editing(&widget, SIGNAL(editingChanged(bool)));
  QSignalSpy autoSaveSpy(&widget, SIGNAL(autoSaveChanged(bool)));
  // One list takes both signals, because separate spies count them but do not show which came
  // first. The editing has to be over before auto-save is reported as on. arg() writes a bool as 0
  // or 1.
  QStringList order;
  connect(&widget, &qKSDLTextWidget::editingChanged, [&order](bool on) { order << QString("editing %1").arg(on); });
  connect(&widget, &qKSDLTextWidget::autoSaveChanged, [&order](bool on) { order << QString("autoSave %1").arg(on); });
  widget.setAutoSave(true);
  QCOMPARE(order, QStringList() << "editing 0"
                                << "autoSave 1");
  QCOMPARE(QString(node->GetText()), QString("abcd")); // the edits went in
  // The edit stays writable although no explicit editing is going on: with auto-save there is no
  // Edit button to press first.
  QVERIFY(!widget.textEditWidget()->isReadOnly());
  // Every keystroke is written; the cursor stays where the user types.
  QTextCursor cursor = widget.textEditWidget()->textCursor();
  cursor.setPosition(1);
  widget.textEditWidget()->setTextCursor(cursor);
  // Typed at position 1 of "abcd", "XY" gives "aXYbcd" and leaves the cursor at 1 + 2 = 3. If the
  // write after "X" reloaded the text and moved the cursor to the end, "Y" would land there and
  // give "aXbcdY".
  QTest::keyClicks(widget.textEditWidget(), "XY");
  QCOMPARE(QString(node->GetText()), QString("aXYbcd"));
  QCOMPARE(widget.textEditWidget()->textCursor().position(), 3);
  QCOMPARE(widget.textEditWidget()->toPlainText(), QString("aXYbcd"));
}

//-----------------------------------------------------------------------------
void qTarnelTextsModuleTester::readOnly()
{
  vtkNew<vtkKSDLTextNode> node;
  node->SetText("fixed");
  qKSDLTextWidget widget;
  widget.show();
  widget.setKSDLTextNode(node);
  widget.startEdits();
  // Read-only is switched on in the middle of an edit, which must end it: neither the Edit button
  // nor Save and Cancel may remain.
  widget.setReadOnly(true);
  QVERIFY(widget.textEditWidget()->isReadOnly());
  QVERIFY(!widget.findChild<QPushButton*>("EditButton")->isVisible());
  QVERIFY(!widget.findChild<QPushButton*>("SaveButton")->isVisible());
  QVERIFY(!widget.findChild<QPushButton*>("CancelButton")->isVisible());
  node->SetText("changed");
  // The new text shows up at once, so no open edit holds it back as in
  // editsKeptWhenOthersChangeTheText().
  QCOMPARE(widget.textEditWidget()->toPlainText(), QString("changed"));
}

//-----------------------------------------------------------------------------
void qTarnelTextsModuleTester::otherNodeEndsEditing()
{
  vtkNew<vtkKSDLTextNode> first;
  first->SetText("first");
  vtkNew<vtkKSDLTextNode> second;
  second->SetText("second");
  qKSDLTextWidget widget;
  widget.show();
  widget.setKSDLTextNode(first);
  widget.startEdits();
  // The spies start after startEdits(), so they count only what the change of node sends.
  QSignalSpy editing(&widget, SIGNAL(editingChanged(bool)));
  QSignalSpy nodeChanged(&widget, SIGNAL(ksdlNodeChanged(vtkKSDLNode*)));
  widget.setKSDLTextNode(second);
  QCOMPARE(editing.count(), 1);
  QCOMPARE(editing.at(0).at(0).toBool(), false);
  QCOMPARE(nodeChanged.count(), 1);
  QCOMPARE(widget.textEditWidget()->toPlainText(), QString("second"));
  QVERIFY(widget.textEditWidget()->isReadOnly());
  // The first node no longer reaches the widget.
  first->SetText("first, changed");
  QCOMPARE(widget.textEditWidget()->toPlainText(), QString("second"));
}

//-----------------------------------------------------------------------------
void qTarnelTextsModuleTester::panel()
{
  qTarnelTextsModuleWidget* widget = this->panelWidget();
  QVERIFY(widget);
  widget->show();
  QCOMPARE(widget->windowTitle(), QString("Texts"));
  auto* selector = widget->findChild<qKSDLNodeComboBox*>("TextNodeSelector");
  QCOMPARE(selector->nodeTypes(), QStringList() << "vtkKSDLTextNode");
  QVERIFY(!selector->noneEnabled());
  QVERIFY(selector->renameEnabled());
  auto* advanced = widget->findChild<ctkCollapsibleButton*>("CollapsibleButton");
  QCOMPARE(advanced->text(), QString("Advanced"));
  auto* autoSaveBox = widget->findChild<QCheckBox*>("AutoSaveCheckBox");
  auto* wrapBox = widget->findChild<QCheckBox*>("WordWrapCheckBox");
  // These starting values hold only if earlier tests left the shared panel alone or put its boxes
  // back.
  QVERIFY(!autoSaveBox->isChecked());
  QVERIFY(wrapBox->isChecked());
  auto* textWidget = widget->findChild<qKSDLTextWidget*>("TextWidget");
  QVERIFY(textWidget->wordWrap());

  vtkKSDLTextNode* a = this->load(this->write("a.txt", "text of a"));
  vtkKSDLTextNode* b = this->load(this->write("b.txt", "text of b"));
  // Null and a node of another class are both refused with false, and the panel is not asked to
  // show them.
  QVERIFY(!widget->setEditedNode(nullptr));
  vtkNew<vtkKSDLTextStorageNode> other;
  QVERIFY(!widget->setEditedNode(other));
  QVERIFY(widget->setEditedNode(a));
  QCOMPARE(selector->currentNode(), a);
  QCOMPARE(textWidget->textEditWidget()->toPlainText(), QString("text of a"));
  QVERIFY(textWidget->textEditWidget()->isReadOnly());

  // Editing disables the auto-save box until Save, Cancel or another node.
  textWidget->findChild<QPushButton*>("EditButton")->click();
  QVERIFY(!autoSaveBox->isEnabled());
  textWidget->findChild<QPushButton*>("CancelButton")->click();
  QVERIFY(autoSaveBox->isEnabled());
  textWidget->findChild<QPushButton*>("EditButton")->click();
  QVERIFY(!autoSaveBox->isEnabled());
  // The node is changed through the selector this time, to check that its choice reaches the text
  // widget and ends the edit there.
  selector->setCurrentNode(b);
  QVERIFY(autoSaveBox->isEnabled());
  QCOMPARE(textWidget->textEditWidget()->toPlainText(), QString("text of b"));

  // The boxes and the widget follow each other.
  autoSaveBox->setChecked(true);
  QVERIFY(textWidget->isAutoSave());
  // Auto-save is tried in both directions, first from box to widget and now from widget to box;
  // word wrap is followed from its box down to the edit's wrap mode.
  textWidget->setAutoSave(false);
  QVERIFY(!autoSaveBox->isChecked());
  wrapBox->setChecked(false);
  QVERIFY(!textWidget->wordWrap());
  QCOMPARE(textWidget->textEditWidget()->wordWrapMode(), QTextOption::NoWrap);
  // Word wrap goes back on because the panel outlives this test.
  wrapBox->setChecked(true);
  QVERIFY(textWidget->wordWrap());
  widget->hide();
}

//-----------------------------------------------------------------------------
void qTarnelTextsModuleTester::showingNeverModifies_data()
{
  QTest::addColumn<QByteArray>("content");
  // A trip through the edit would change several of these texts, for example their CRLF line ends
  // or no-break spaces, so writing one back just for showing it would do damage.
  QTest::newRow("LF") << QByteArray("one\ntwo\n");
  QTest::newRow("CRLF") << QByteArray("one\r\ntwo\r\n");
  QTest::newRow("mixed") << QByteArray("one\r\ntwo\nthree\r");
  QTest::newRow("no-break spaces and emoji") << QByteArray("a\xc2\xa0"
                                                           "b \xf0\x9f\x98\x80");
  QTest::newRow("empty") << QByteArray();
}

//-----------------------------------------------------------------------------
void qTarnelTextsModuleTester::showingNeverModifies()
{
  QFETCH(QByteArray, content);
  vtkKSDLTextNode* node = this->load(this->write("shown.txt", content));
  QVERIFY(node);
  // VTK raises this time with each Modified() call. An equal value at the end therefore shows that
  // the node was not touched in between, which comparing the texts alone could not prove.
  const vtkMTimeType before = node->GetMTime();
  qTarnelTextsModuleWidget* widget = this->panelWidget();
  widget->show();
  auto* textWidget = widget->findChild<qKSDLTextWidget*>("TextWidget");
  QVERIFY(widget->setEditedNode(node));
  textWidget->setReadOnly(true);
  textWidget->setReadOnly(false);
  // Switching auto-save on writes open edits to the node; with none open it must write nothing.
  widget->findChild<QCheckBox*>("AutoSaveCheckBox")->setChecked(true);
  widget->findChild<QCheckBox*>("AutoSaveCheckBox")->setChecked(false);
  widget->findChild<QCheckBox*>("WordWrapCheckBox")->setChecked(false);
  textWidget->startEdits();
  textWidget->cancelEdits();
  // Saving straight after starting must notice that nothing was typed and leave the node alone.
  textWidget->startEdits();
  textWidget->saveEdits();
  // Setting the node that is already shown must not count as a change either.
  widget->setEditedNode(node);
  QCOMPARE(node->GetMTime(), before);
  QCOMPARE(QByteArray(node->GetText()), content);
  // The box is set back for the next row and for later users of the panel.
  widget->findChild<QCheckBox*>("WordWrapCheckBox")->setChecked(true);
  widget->hide();
}

//-----------------------------------------------------------------------------
void qTarnelTextsModuleTester::subjectHierarchyPlugin_data()
{
  QTest::addColumn<QByteArray>("text");
  QTest::newRow("several lines") << QByteArray("line one\nline two\nline three, which is long enough not to matter");
  QTest::newRow("empty") << QByteArray();
  // These multi-byte characters come out wrong if the tool tip takes the bytes for anything but
  // UTF-8.
  QTest::newRow("not ASCII") << QByteArray("\xce\xb1\xce\xb2\xce\xb3 \xe2\x82\xac");
}

//-----------------------------------------------------------------------------
void qTarnelTextsModuleTester::subjectHierarchyPlugin()
{
  QFETCH(QByteArray, text);
  vtkKSDLScene* scene = app()->ksdlScene();
  qTarnelSubjectHierarchyPluginHandler* handler = qTarnelSubjectHierarchyPluginHandler::instance();
  // The handler is a single instance shared by all rows, so it is given the scene only if it has
  // none.
  if (!handler->ksdlScene())
  {
    handler->setKSDLScene(scene);
  }
  auto* plugin = qobject_cast<qTarnelSubjectHierarchyTextsPlugin*>(handler->pluginByName("Texts"));
  QVERIFY(plugin);
  QCOMPARE(plugin->roleForPlugin(), QString("Text"));
  vtkKSDLSubjectHierarchyNode* shNode = vtkKSDLSubjectHierarchyNode::ResolveSubjectHierarchy(scene);
  QVERIFY(shNode);
  vtkKSDLTextNode* node = vtkKSDLTextNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLTextNode", "t"));
  node->SetText(text.constData(), VTK_ENCODING_UTF_8);
  QCOMPARE(plugin->canAddNodeToSubjectHierarchy(node), 0.5);
  vtkKSDLNode* storage = scene->AddNewNodeByClass("vtkKSDLTextStorageNode");
  // A storage node belongs to its text and must get no item of its own in the tree, so the plug-in
  // answers 0.0 for it.
  QCOMPARE(plugin->canAddNodeToSubjectHierarchy(storage), 0.0);
  scene->RemoveNode(storage);
  vtkIdType item = shNode->GetItemByDataNode(node);
  // The item may exist already, made when the node was added; a second one for the same node is
  // avoided by asking first.
  if (item == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    item = shNode->CreateItem(shNode->GetSceneItemID(), node, "Texts");
  }
  // What the data tree asks of the plug-in to show a text leaves it as it was.
  const vtkMTimeType textTime = node->GetMTime();
  plugin->tooltip(item);
  plugin->displayedItemName(item);
  plugin->visibilityIcon(plugin->getDisplayVisibility(item));
  QCOMPARE(node->GetMTime(), textTime);
  QCOMPARE(plugin->canOwnSubjectHierarchyItem(item), 0.5);
  QVERIFY(!plugin->icon(item).isNull());
  // The scene's own item has no text node behind it, so the plug-in must neither claim it nor give
  // it an icon.
  QCOMPARE(plugin->canOwnSubjectHierarchyItem(shNode->GetSceneItemID()), 0.0);
  QVERIFY(plugin->icon(shNode->GetSceneItemID()).isNull());
  const QString tooltip = plugin->tooltip(item);
  // "Text" is the base class's part. In the empty row the tool tip ends right after the line
  // break.
  QCOMPARE(tooltip, QString("Text (Encoding: UTF-8)\n") + QString::fromUtf8(text));
  QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(": Invalid input item$"));
  QCOMPARE(plugin->tooltip(vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID), QString("Invalid!"));
}

//-----------------------------------------------------------------------------
int main(int argc, char* argv[])
{
  // The environment points to a temporary home before the application exists, so settings and
  // caches of the user are neither read nor written. Declared first, the folder is removed last,
  // after the application is gone.
  QTemporaryDir home;
  qputenv("HOME", home.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
  qputenv("XDG_CACHE_HOME", (home.path() + "/cache").toUtf8());
  // On Unix, Qt takes its temporary path from here, so the tester's own folder is made inside this
  // home.
  qputenv("TMPDIR", home.path().toUtf8());
  qputenv("TARNEL_HOME", TARNEL_TEXTS_FIXTURE_HOME);
  QCoreApplication::setOrganizationName("TarnelTextsTest");
  QCoreApplication::setApplicationName("TarnelTextsTest");
  // This has to come before the application object is constructed.
  qKSDLWidget::preInitializeApplication();
  char program[] = "qTarnelTextsModuleTest";
  char testing[] = "--testing";
  char noPython[] = "--disable-python";
  // The application gets a fixed command line, while argc and argv go to Qt Test, so a test name
  // or option given there does not reach the application. Qt keeps referring to the count and the
  // array, so both must outlive the application; the closing null is not counted in the 3.
  char* appArgv[] = { program, testing, noPython, nullptr };
  int appArgc = 3;
  qTarnelApplication application(appArgc, appArgv);
  int status = 0;
  {
    // The inner block destroys the tester and its folder while the application still exists.
    qTarnelTextsModuleTester tester;
    status = QTest::qExec(&tester, argc, argv);
  }
  // qExec() returns 0 when no test failed, which makes it fit as the exit code.
  return status;
}

#include "qTarnelTextsModuleTest.moc"
