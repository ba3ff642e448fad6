/*
 * Sends messages through ITK's global output window and checks that they arrive as entries of an
 * error log model while the handler is enabled. Both tests register a handler with a model, enable
 * it and then call ITK's free display functions. The output window is one for the whole process,
 * so the second test compares it before, during and after the handler's use.
 */
#include "ctkITKErrorLogMessageHandler.h"

#include <ctkErrorLogModel.h>

#include <itkOutputWindow.h>

#include <QtTest>

class ctkITKErrorLogMessageHandlerTest : public QObject
{
  Q_OBJECT
private slots:
  void catchesITKMessages();
  void givesBackPreviousWindow();
};

void ctkITKErrorLogMessageHandlerTest::catchesITKMessages()
{
  ctkErrorLogModel model;
  ctkITKErrorLogMessageHandler* handler = new ctkITKErrorLogMessageHandler;
  QVERIFY(model.registerMsgHandler(handler));
  QCOMPARE(handler->handlerName(), QString("ITK"));
  handler->setEnabled(true);
  // The handler cuts the trailing line break, so entry 0 is expected without it.
  itk::OutputWindowDisplayWarningText("an ITK warning\n");
  itk::OutputWindowDisplayErrorText("an ITK error\n");
  itk::OutputWindowDisplayGenericOutputText("generic output\n");
  itk::OutputWindowDisplayDebugText("debug output\n");
  QCOMPARE(model.logEntryCount(), 4);
  QCOMPARE(model.logEntryDescription(0), QString("an ITK warning"));
  QCOMPARE(model.logEntryLevel(0), ctkErrorLogLevel::Warning);
  QCOMPARE(model.logEntryOrigin(0), QString("ITK"));
  QCOMPARE(model.logEntryLevel(1), ctkErrorLogLevel::Error);
  QCOMPARE(model.logEntryLevel(2), ctkErrorLogLevel::Info);
  QCOMPARE(model.logEntryLevel(3), ctkErrorLogLevel::Debug);
}

void ctkITKErrorLogMessageHandlerTest::givesBackPreviousWindow()
{
  itk::OutputWindow::Pointer before = itk::OutputWindow::GetInstance();
  {
    ctkErrorLogModel model;
    ctkITKErrorLogMessageHandler* handler = new ctkITKErrorLogMessageHandler;
    model.registerMsgHandler(handler);
    handler->setEnabled(true);
    QVERIFY(itk::OutputWindow::GetInstance() != before);
    itk::OutputWindowDisplayWarningText("caught\n");
    QCOMPARE(model.logEntryCount(), 1);
    handler->setEnabled(false);
    QCOMPARE(itk::OutputWindow::GetInstance(), before);
    // Enabled once more so that the scope ends with the handler's window installed; the last
    // comparison then needs the previous window back without an explicit disable.
    handler->setEnabled(true);
  }
  QCOMPARE(itk::OutputWindow::GetInstance(), before);
}

QTEST_GUILESS_MAIN(ctkITKErrorLogMessageHandlerTest)
#include "ctkITKErrorLogMessageHandlerTest.moc"
