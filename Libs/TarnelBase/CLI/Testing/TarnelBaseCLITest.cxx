/*
 * Checks vtkPluginFilterWatcher by running a small source that reports progress 0.5 and comparing
 * what the watcher prints, or writes into a ModuleProcessInformation block, with the expected
 * values. The source is created before its watcher in each test, so the watcher is destroyed first
 * and can still detach from a living filter.
 */
#include "vtkPluginFilterWatcher.h"

#include "ModuleProcessInformation.h"

#include <vtkInformation.h>
#include <vtkInformationVector.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPolyData.h>
#include <vtkPolyDataAlgorithm.h>

#include <QtTest>

#include <cstring>
#include <iostream>
#include <sstream>

namespace
{
/// A source that reports progress 0.5 once per execution and remembers
/// whether it was asked to abort.
class HalfwaySource : public vtkPolyDataAlgorithm
{
public:
  static HalfwaySource* New();
  vtkTypeMacro(HalfwaySource, vtkPolyDataAlgorithm);
  bool AbortSeen = false;

protected:
  HalfwaySource() { this->SetNumberOfInputPorts(0); }
  int RequestData(vtkInformation*, vtkInformationVector**, vtkInformationVector*) override
  {
    // UpdateProgress runs the observers before it returns, so an abort requested by the watcher
    // can already be read on the next line.
    this->UpdateProgress(0.5);
    this->AbortSeen = this->GetAbortExecute() != 0;
    return 1;
  }
};
vtkStandardNewMacro(HalfwaySource);

/// Captures standard output while it lives.
class CaptureOutput
{
public:
  CaptureOutput()
    : Old(std::cout.rdbuf(this->Buffer.rdbuf()))
  {
  }
  ~CaptureOutput() { std::cout.rdbuf(this->Old); }
  std::string Text() const { return this->Buffer.str(); }

private:
  // Buffer has to be declared before Old: members are built in this order, and the initializer of
  // Old already uses Buffer.
  std::ostringstream Buffer;
  std::streambuf* Old;
};

void countCalls(void* clientData)
{
  ++*static_cast<int*>(clientData);
}
} // namespace

class TarnelBaseCLITest : public QObject
{
  Q_OBJECT

private slots:
  void printsTagsOfAStage()
  {
    vtkNew<HalfwaySource> source;
    CaptureOutput capture;
    {
      vtkPluginFilterWatcher watcher(source, "Smooth Model_5", nullptr, 0.25, 0.5);
      source->Update();
      // The pipeline reports 0 and 1 around the source's own 0.5.
      QCOMPARE(watcher.GetSteps(), 3);
    }
    const std::string text = capture.Text();
    const std::string expectedStart = "<filter-start>\n<filter-name>HalfwaySource</filter-name>\n"
                                      "<filter-comment> \"Smooth Model_5\" </filter-comment>\n</filter-start>\n";
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix.
    QVERIFY2(text.rfind(expectedStart, 0) == 0, text.c_str());
    // 0.5 * 0.25 + 0.5 = 0.625; these values are exact in binary, so the printed digits are too.
    QVERIFY(text.find("<filter-progress>0.625</filter-progress>\n"
                      "<filter-stage-progress>0.5</filter-stage-progress>\n") != std::string::npos);
    QVERIFY(text.find("<filter-end>\n<filter-name>HalfwaySource</filter-name>\n<filter-time>") != std::string::npos);
    // The closing tag has 13 characters and must be the last output, without a newline after it.
    QVERIFY(text.size() > 13 && text.compare(text.size() - 13, 13, "</filter-end>") == 0);
  }

  void wholeRunHasNoStageProgress()
  {
    vtkNew<HalfwaySource> source;
    CaptureOutput capture;
    vtkPluginFilterWatcher watcher(source, "Read Volume");
    source->Update();
    // With the default fraction 1 and start 0, the overall progress equals the filter's own 0.5.
    QVERIFY(capture.Text().find("<filter-progress>0.5</filter-progress>") != std::string::npos);
    QVERIFY(capture.Text().find("stage-progress") == std::string::npos);
  }

  void quietAndReleasedWatchersReportNothing()
  {
    vtkNew<HalfwaySource> source;
    CaptureOutput capture;
    {
      vtkPluginFilterWatcher watcher(source, "quiet");
      watcher.SetQuiet(true);
      source->Update();
      QCOMPARE(watcher.GetSteps(), 3);
    }
    // Without this the pipeline would be up to date and the second Update would not execute the
    // source, so the empty output would prove nothing about the released watcher.
    source->Modified();
    source->Update();
    QCOMPARE(capture.Text(), std::string());
  }

  void fillsTheProgressBlock()
  {
    vtkNew<HalfwaySource> source;
    ModuleProcessInformation information;
    information.Initialize();
    int calls = 0;
    information.SetProgressCallback(&countCalls, &calls);
    const std::string longComment(2000, 'c');
    CaptureOutput capture;
    {
      vtkPluginFilterWatcher watcher(source, longComment.c_str(), &information, 0.5, 0.25);
      source->Update();
    }
    QCOMPARE(capture.Text(), std::string());
    // Start, three progress events, end.
    QCOMPARE(calls, 5);
    // The 2000 characters are cut to 1023, leaving one byte for the final zero.
    QCOMPARE(std::strlen(information.ProgressMessage), std::size_t(1023));
    QCOMPARE(information.ProgressMessage[0], 'c');
    QCOMPARE(information.StageProgress, 0.0f);
    // The end of the stage: start 0.25 plus fraction 0.5.
    QCOMPARE(information.Progress, 0.75f);
    QVERIFY(!source->AbortSeen);

    // An abort asked through the block reaches the filter.
    information.Abort = 1;
    vtkNew<HalfwaySource> second;
    vtkPluginFilterWatcher watcher(second, "abort", &information, 1.0, 0.0);
    second->Update();
    QVERIFY(second->AbortSeen);
  }
};

QTEST_GUILESS_MAIN(TarnelBaseCLITest)
#include "TarnelBaseCLITest.moc"
