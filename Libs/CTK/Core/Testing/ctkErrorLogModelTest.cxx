/*
 * Feeds messages into an error log model through Qt logging, the C++ streams, raw file descriptors
 * and direct calls, then reads back the rows the model stored and the signal it emitted for them.
 * Each test builds its own model, usually with one enabled handler, so entries do not carry over
 * between tests. The handlers hook state of the whole process, such as the Qt message handler or
 * the standard streams, so a test that disables one also checks that output no longer reaches the
 * model. Where delivery may be late, the checks spin the event loop instead of comparing at once.
 */
#include "ctkErrorLogFDMessageHandler.h"
#include "ctkErrorLogModel.h"
#include "ctkErrorLogQtMessageHandler.h"
#include "ctkErrorLogStreamMessageHandler.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cstdio>
#include <iostream>

#include <unistd.h>

namespace
{
// Texts in row order, so that one comparison checks content, order and number of entries together.
QStringList descriptions(const ctkErrorLogModel& model)
{
  QStringList texts;
  for (int row = 0; row < model.logEntryCount(); ++row)
  {
    texts << model.logEntryDescription(row);
  }
  return texts;
}

// Returns the first row whose text matches exactly, or -1. It serves tests that cannot rely on
// fixed row numbers.
int rowOf(const ctkErrorLogModel& model, const QString& text)
{
  for (int row = 0; row < model.logEntryCount(); ++row)
  {
    if (model.logEntryDescription(row) == text)
    {
      return row;
    }
  }
  return -1;
}

/// A model with one handler of the given kind, enabled.
template <typename Handler>
Handler* addHandler(ctkErrorLogModel& model)
{
  Handler* handler = new Handler;
  model.registerMsgHandler(handler);
  // Registration alone leaves a handler disabled, as handlerRegistry() checks, so capturing has to
  // be switched on separately.
  handler->setEnabled(true);
  return handler;
}
} // namespace

// Qt Test runs the private slots in order of declaration; a slot ending in _data only supplies the
// rows for the slot it is named after. As the class with Q_OBJECT is defined in a source file, its
// generated moc code is included at the end of that file.
class ctkErrorLogModelTest : public QObject
{
  Q_OBJECT
private slots:
  void logLevelMetaTypes();
  void handlerRegistry();
  void qtMessages_data();
  void qtMessages();
  void qtMessagesOfOtherThreads();
  void qtHandlerGivesBackPreviousHandler();
  void blockedHandlerDropsMessages();
  void streamMessages();
  void streamKeepsUnfinishedLine();
  void fileDescriptorMessages();
  void grouping();
  void fileLogging();
};

//-----------------------------------------------------------------------------
void ctkErrorLogModelTest::logLevelMetaTypes()
{
  QVERIFY(QMetaType::type("ctkErrorLogLevel::LogLevel") != QMetaType::UnknownType);
  QVERIFY(QMetaType::type("ctkErrorLogContext") != QMetaType::UnknownType);
  // A queued delivery needs the level and the context as meta types.
  ctkErrorLogModel model;
  // The string-based SIGNAL form is matched by parameter type names, so the enum must be spelled
  // exactly as the model declares it.
  QSignalSpy added(&model,
    SIGNAL(entryAdded(QDateTime, QString, ctkErrorLogLevel::LogLevel, QString, ctkErrorLogContext, QString)));
  QVERIFY(
    QMetaObject::invokeMethod(&model, "addEntry", Qt::QueuedConnection, Q_ARG(QDateTime, QDateTime::currentDateTime()),
      Q_ARG(QString, "t"), Q_ARG(ctkErrorLogLevel::LogLevel, ctkErrorLogLevel::Warning), Q_ARG(QString, "origin"),
      Q_ARG(ctkErrorLogContext, ctkErrorLogContext("queued")), Q_ARG(QString, "queued")));
  // The queued call runs once the event loop does; this macro keeps processing events until the
  // count is 1 or its timeout passes.
  QTRY_COMPARE(added.count(), 1);
  // Argument 2 of the recorded signal is the level, which has to survive the trip through a
  // QVariant.
  QCOMPARE(added.at(0).at(2).value<ctkErrorLogLevel::LogLevel>(), ctkErrorLogLevel::Warning);
  QCOMPARE(model.logEntryLevel(0), ctkErrorLogLevel::Warning);
}

void ctkErrorLogModelTest::handlerRegistry()
{
  ctkErrorLogModel model;
  QVERIFY(model.registerMsgHandler(new ctkErrorLogQtMessageHandler));
  QVERIFY(model.registerMsgHandler(new ctkErrorLogStreamMessageHandler));
  // A second handler of a kind the model already has is refused. It can live on the stack because
  // a refused handler stays with the caller.
  ctkErrorLogQtMessageHandler second;
  QVERIFY(!model.registerMsgHandler(&second));
  QVERIFY(!model.registerMsgHandler(nullptr));
  // Registration order and alphabetical order coincide here, so this check does not tell which of
  // them the model follows.
  QCOMPARE(model.msgHandlerNames(), QStringList() << "Qt"
                                                  << "Stream");
  QVERIFY(model.msgHandlerEnabledNames().isEmpty());
  model.setMsgHandlerEnabledNames(QStringList() << "Stream");
  QCOMPARE(model.msgHandlerEnabledNames(), QStringList() << "Stream");
  model.enableAllMsgHandler();
  QCOMPARE(model.msgHandlerEnabledNames(), QStringList() << "Qt"
                                                         << "Stream");
  model.disableAllMsgHandler();
  QVERIFY(!model.msgHandlerEnabled("Qt"));
  QVERIFY(model.msgHandler("Nothing") == nullptr);
  QCOMPARE(model.msgHandler("Qt")->handlerName(), QString("Qt"));
}

void ctkErrorLogModelTest::qtMessages_data()
{
  // The enums travel as plain ints, which need no meta type declaration to serve as a test data
  // column.
  QTest::addColumn<int>("type");
  QTest::addColumn<int>("level");
  QTest::newRow("debug") << int(QtDebugMsg) << int(ctkErrorLogLevel::Debug);
  QTest::newRow("info") << int(QtInfoMsg) << int(ctkErrorLogLevel::Info);
  QTest::newRow("warning") << int(QtWarningMsg) << int(ctkErrorLogLevel::Warning);
  QTest::newRow("critical") << int(QtCriticalMsg) << int(ctkErrorLogLevel::Critical);
}

void ctkErrorLogModelTest::qtMessages()
{
  QFETCH(int, type);
  QFETCH(int, level);
  ctkErrorLogModel model;
  addHandler<ctkErrorLogQtMessageHandler>(model);
  QSignalSpy added(&model,
    SIGNAL(entryAdded(QDateTime, QString, ctkErrorLogLevel::LogLevel, QString, ctkErrorLogContext, QString)));
  // The number makes the text differ per row; the debug row, for example, gives "message of type
  // 0".
  const QString text = QString("message of type %1").arg(type);
  switch (type)
  {
    // noquote() is needed because QDebug puts quotes around a QString, and the comparison with the
    // bare text would then fail.
    case QtDebugMsg: qDebug().noquote() << text; break;
    case QtInfoMsg: qInfo().noquote() << text; break;
    case QtWarningMsg: qWarning().noquote() << text; break;
    default: qCritical().noquote() << text; break;
  }
  // Delivered at once on the model's thread: one entry, its level and origin.
  QCOMPARE(model.logEntryCount(), 1);
  QCOMPARE(model.logEntryDescription(0), text);
  QCOMPARE(int(model.logEntryLevel(0)), level);
  QCOMPARE(model.logEntryOrigin(0), QString("Qt"));
  QCOMPARE(added.count(), 1);
  // Argument 4 of the signal is the context, which carries the message again along with its source
  // position.
  const ctkErrorLogContext context = added.at(0).at(4).value<ctkErrorLogContext>();
  QCOMPARE(context.Message, text);
#ifndef QT_NO_MESSAGELOGCONTEXT
  // Compared by its end, since the compiler may record the file with a full or a relative path. Qt
  // leaves the position out when QT_NO_MESSAGELOGCONTEXT is defined.
  QVERIFY(context.File.endsWith("ctkErrorLogModelTest.cxx"));
#endif
}

void ctkErrorLogModelTest::qtMessagesOfOtherThreads()
{
  ctkErrorLogModel model;
  addHandler<ctkErrorLogQtMessageHandler>(model);
  QThread* thread = QThread::create([]() { qWarning("from a worker thread"); });
  thread->start();
  // wait() blocks this thread without processing events, so an entry queued by the worker can show
  // up only in the polling check below.
  QVERIFY(thread->wait(10000));
  delete thread;
  QTRY_COMPARE(model.logEntryCount(), 1);
  QCOMPARE(model.logEntryDescription(0), QString("from a worker thread"));
  // The entry has to carry the id of the thread that logged, not of the thread that stored it.
  QVERIFY(model.logEntryThreadId(0) != ctkErrorLogAbstractMessageHandler::currentThreadId());
}

void ctkErrorLogModelTest::qtHandlerGivesBackPreviousHandler()
{
  // Static because a lambda has to be free of captures to convert to the plain function pointer Qt
  // expects. Cleared first, as a static keeps its content if the test runs again.
  static QStringList seenByPrevious;
  seenByPrevious.clear();
  // Installed before the handler is enabled, so that this is the function the handler finds and
  // must later put back.
  QtMessageHandler original =
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) { seenByPrevious << text; });
  {
    ctkErrorLogModel model;
    ctkErrorLogQtMessageHandler* handler = addHandler<ctkErrorLogQtMessageHandler>(model);
    qWarning("caught");
    handler->setEnabled(false);
    qWarning("after disabling");
    QCOMPARE(descriptions(model), QStringList() << "caught");
    // Left enabled on purpose: the end of the scope then has to undo the installation by itself.
    handler->setEnabled(true);
    qWarning("caught again");
  }
  // The model's destruction disabled the handler.
  qWarning("after the model");
  qInstallMessageHandler(original);
  // The two caught texts are missing here: while enabled, the handler did not pass them on to the
  // previous one.
  QCOMPARE(seenByPrevious, QStringList() << "after disabling"
                                         << "after the model");
}

void ctkErrorLogModelTest::blockedHandlerDropsMessages()
{
  ctkErrorLogModel model;
  ctkErrorLogQtMessageHandler* handler = addHandler<ctkErrorLogQtMessageHandler>(model);
  // blockSignals() returns the former state, which is restored below instead of assuming false. A
  // message logged in between is dropped, not held back for later.
  const bool wasBlocked = handler->blockSignals(true);
  qWarning("while blocked");
  handler->blockSignals(wasBlocked);
  qWarning("after");
  QCOMPARE(descriptions(model), QStringList() << "after");
}

void ctkErrorLogModelTest::streamMessages()
{
  ctkErrorLogModel model;
  addHandler<ctkErrorLogStreamMessageHandler>(model);
  std::cout << "first line" << std::endl;
  // Three separate writes form one entry, because the text is collected until a line end arrives.
  std::cerr << "error " << 42 << "\n";
  // One write with an inner line break stays one entry; the final line end alone is cut off.
  std::cout << "two\nlines\n";
  QCOMPARE(descriptions(model), QStringList() << "first line"
                                              << "error 42"
                                              << "two\nlines");
  // The stream decides the level: std::cout gives Info and std::cerr gives Error.
  QCOMPARE(model.logEntryLevel(0), ctkErrorLogLevel::Info);
  QCOMPARE(model.logEntryLevel(1), ctkErrorLogLevel::Error);
  QCOMPARE(model.logEntryOrigin(1), QString("Stream"));
}

void ctkErrorLogModelTest::streamKeepsUnfinishedLine()
{
  ctkErrorLogModel model;
  ctkErrorLogStreamMessageHandler* handler = addHandler<ctkErrorLogStreamMessageHandler>(model);
  std::cout << "unfinished";
  // Without a line end nothing is stored yet; the next write completes the same line.
  QCOMPARE(model.logEntryCount(), 0);
  std::cout << " line\n";
  QCOMPARE(descriptions(model), QStringList() << "unfinished line");
  // Disabling has to hand over the pending text, or the last words before a shutdown would be
  // lost.
  std::cerr << "left at disable";
  handler->setEnabled(false);
  QCOMPARE(descriptions(model), QStringList() << "unfinished line"
                                              << "left at disable");
}

void ctkErrorLogModelTest::fileDescriptorMessages()
{
  ctkErrorLogModel model;
  // What the test prints meanwhile still reaches the terminal.
  model.setTerminalOutputs(ctkErrorLogModel::All);
  ctkErrorLogFDMessageHandler* handler = addHandler<ctkErrorLogFDMessageHandler>(model);
  std::printf("written with printf\n");
  // printf() output sits in the C library's buffer and reaches the descriptor only when flushed.
  std::fflush(stdout);
  const char raw[] = "written to descriptor 2\n";
  // write() bypasses that buffer. The size is reduced by one to leave out the terminating null
  // character.
  QVERIFY(::write(STDERR_FILENO, raw, sizeof(raw) - 1) > 0);
  // Rows are searched by text because the two descriptors promise no order between them and other
  // output may be captured too.
  QTRY_VERIFY(rowOf(model, "written with printf") >= 0 && rowOf(model, "written to descriptor 2") >= 0);
  QCOMPARE(model.logEntryLevel(rowOf(model, "written with printf")), ctkErrorLogLevel::Info);
  QCOMPARE(model.logEntryLevel(rowOf(model, "written to descriptor 2")), ctkErrorLogLevel::Error);
  QCOMPARE(model.logEntryOrigin(rowOf(model, "written with printf")), QString("FD"));
  // Neither flushed nor ended by a line break: disabling has to bring even this text into the
  // model.
  std::printf("no line end");
  handler->setEnabled(false);
  QTRY_VERIFY(rowOf(model, "no line end") >= 0);
  // The descriptors are the process's own again.
  const int before = model.logEntryCount();
  std::printf("after the capture\n");
  std::fflush(stdout);
  // Gives a late delivery time to arrive, so that the unchanged count means something.
  QTest::qWait(50);
  QCOMPARE(model.logEntryCount(), before);
}

void ctkErrorLogModelTest::grouping()
{
  ctkErrorLogModel model;
  QSignalSpy added(&model,
    SIGNAL(entryAdded(QDateTime, QString, ctkErrorLogLevel::LogLevel, QString, ctkErrorLogContext, QString)));
  const QDateTime now = QDateTime::currentDateTime();
  // A fixed time base and explicit offsets keep the grouping independent of how fast the test
  // runs.
  model.addEntry(now, "t1", ctkErrorLogLevel::Error, "Stream", ctkErrorLogContext(), "Traceback:");
  model.addEntry(now.addMSecs(5), "t1", ctkErrorLogLevel::Error, "Stream", ctkErrorLogContext(), "  line 1");
  QCOMPARE(model.logEntryCount(), 2); // grouping is off by default
  model.clear();
  model.setLogEntryGrouping(true);
  model.addEntry(now, "t1", ctkErrorLogLevel::Error, "Stream", ctkErrorLogContext(), "Traceback:");
  model.addEntry(now.addMSecs(5), "t1", ctkErrorLogLevel::Error, "Stream", ctkErrorLogContext(), "  line 1");
  QCOMPARE(descriptions(model), QStringList() << "Traceback:\n  line 1");
  // Another origin, thread, level, or a later message: new entries.
  model.addEntry(now.addMSecs(6), "t1", ctkErrorLogLevel::Error, "Qt", ctkErrorLogContext(), "a");
  // Each call differs from the one before in one respect that matters: a in origin, b in thread, c
  // in level, d by nearly five seconds. With the grouped entry that makes 1 + 4 = 5 rows.
  model.addEntry(now.addMSecs(7), "t2", ctkErrorLogLevel::Error, "Qt", ctkErrorLogContext(), "b");
  model.addEntry(now.addMSecs(8), "t2", ctkErrorLogLevel::Warning, "Qt", ctkErrorLogContext(), "c");
  model.addEntry(now.addMSecs(5000), "t2", ctkErrorLogLevel::Warning, "Qt", ctkErrorLogContext(), "d");
  QCOMPARE(model.logEntryCount(), 5);
  // Listeners get every message on its own.
  QCOMPARE(added.count(), 8);
  // The 8 signals are 2 from before clear(), 2 grouped and 4 single ones, so index 3 is the second
  // half of the grouped pair, reported without the first.
  QCOMPARE(added.at(3).at(5).toString(), QString("  line 1"));
}

void ctkErrorLogModelTest::fileLogging()
{
  QTemporaryDir folder;
  // The test does not create the "logs" folder, so the model has to do it.
  const QString path = folder.filePath("logs/run.log");
  ctkErrorLogModel model;
  QCOMPARE(model.numberOfFilesToKeep(), 10);
  const QDateTime now = QDateTime::currentDateTime();
  model.addEntry(now, "t", ctkErrorLogLevel::Info, "Qt", ctkErrorLogContext(), "before file logging");
  model.setFileLoggingEnabled(true);
  model.setFilePath(path);
  QCOMPARE(model.filePath(), path);
  ctkErrorLogContext context("kept");
  context.File = "source.cxx";
  context.Line = 12;
  model.addEntry(now, "t", ctkErrorLogLevel::Warning, "Qt", context, "kept");
  // The last argument keeps this entry out of the file.
  model.addEntry(now, "t", ctkErrorLogLevel::Debug, "Python", ctkErrorLogContext(), "secret command", false);
  model.addEntry(now, "t", ctkErrorLogLevel::Error, "VTK", ctkErrorLogContext(), "second\nline");
  QFile file(path);
  // Read while the model still exists, so entries must have reached the disk by the time
  // addEntry() returns.
  QVERIFY(file.open(QIODevice::ReadOnly));
  const QString content = QString::fromUtf8(file.readAll());
  QVERIFY(!content.contains("before file logging"));
  QVERIFY(!content.contains("secret command"));
  QVERIFY(content.contains("[WARNING][Qt] "));
  QVERIFY(content.contains("[source.cxx:12] - kept\n"));
  QVERIFY(content.contains("[ERROR][VTK] "));
  QVERIFY(content.contains("- second\nline\n"));
  // The entry kept out of the file is still in the model.
  QCOMPARE(model.logEntryCount(), 4);
}

QObject* newErrorLogModelTest()
{
  // Has no parent, so the caller must delete it.
  return new ctkErrorLogModelTest;
}

#include "ctkErrorLogModelTest.moc"
