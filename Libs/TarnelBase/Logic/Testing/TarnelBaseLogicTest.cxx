// Tests of the application logic: folders, fonts, user information, the
// processing thread and its requests, plug-in origin queries; module and data
// IO manager logics.

#include <vtkDataIOManagerLogic.h>
#include <vtkPersonInformation.h>
#include <vtkTarnelApplicationLogic.h>
#include <vtkTarnelCLIModuleLogic.h>
#include <vtkTarnelModuleLogic.h>

#include <ModuleDescription.h>
#include <ModuleDescriptionParser.h>
#include <ModuleProcessInformation.h>
#include <ModuleProcessInformationRegistry.h>
#include <vtkKSDLCommandLineModuleNode.h>
#include <vtkKSDLMarkupsFiducialNode.h>

#include <vtkDataIOManager.h>
#include <vtkEventBroker.h>
#include <vtkKSDLRemoteDataIOLogic.h>
#include <vtkKSDLScene.h>

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkNew.h>
#include <vtkSmartPointer.h>
#include <vtkStringArray.h>

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <iostream>
#include <sstream>
#include <mutex>
#include <thread>
#include <vector>

#include <unistd.h>

namespace
{
/// Records the requests raised by an application logic.
struct RequestRecorder
{
  // The callback can run on the processing thread while the test thread reads, so both the
  // callback and count() take this lock. The tests read the vectors directly only once no further
  // request is expected.
  std::mutex Mutex;
  // Events and Threads get one entry per request, in order of arrival, while Invokes and Delays
  // share the requests between them. Their indices therefore differ: after one invoke request and
  // one read request, the read request is Events[1] but Delays[0].
  std::vector<unsigned long> Events;
  std::vector<unsigned int> Delays;
  std::vector<vtkKSDLApplicationLogic::InvokeEventRequest> Invokes;
  std::vector<std::thread::id> Threads;
  vtkNew<vtkCallbackCommand> Command;
  explicit RequestRecorder(vtkTarnelApplicationLogic* logic)
  {
    this->Command->SetClientData(this);
    // VTK takes a plain function pointer here, so the lambda captures nothing and gets the
    // recorder back through the client data.
    this->Command->SetCallback([](vtkObject*, unsigned long event, void* clientData, void* callData) {
      RequestRecorder* self = static_cast<RequestRecorder*>(clientData);
      std::lock_guard<std::mutex> lock(self->Mutex);
      self->Events.push_back(event);
      self->Threads.push_back(std::this_thread::get_id());
      // The event decides what callData points to, so the cast has to follow this test: an
      // InvokeEventRequest for the invoke event, a ProcessingRequest for the other three. The
      // request is copied because the pointer is only good during the callback.
      if (event == vtkKSDLApplicationLogic::RequestInvokeEvent)
      {
        self->Invokes.push_back(*static_cast<vtkKSDLApplicationLogic::InvokeEventRequest*>(callData));
      }
      else
      {
        self->Delays.push_back(static_cast<vtkKSDLApplicationLogic::ProcessingRequest*>(callData)->Delay);
      }
    });
    // The numbers are written out so that a change to the event ids shows up as a failing test. As
    // testRequests checks them, 1001 is an invoke request, 1002 a modified request, 1003 a read
    // request and 1004 a write request.
    for (unsigned long event : { 1001ul, 1002ul, 1003ul, 1004ul })
    {
      logic->AddObserver(event, this->Command);
    }
  }
  // Taking the lock also orders the threads: once a test sees the count it waits for, the entries
  // behind that count are complete and visible to it.
  size_t count()
  {
    std::lock_guard<std::mutex> lock(this->Mutex);
    return this->Events.size();
  }
};

// Polls the condition on the calling thread for at least 2.5 seconds (500 rounds of 5 ms) before
// giving up. The condition must do its own locking when it reads data that another thread writes.
bool waitFor(const std::function<bool()>& condition)
{
  for (int i = 0; i < 500; ++i)
  {
    if (condition())
    {
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // One last look, for a condition that came true during the final sleep.
  return condition();
}
} // namespace

// Qt Test runs the private slots in the order of their declaration and calls a slot once per row
// when a slot of the same name with "_data" exists. Each test builds its own logic, scene and
// folder, so nothing but process-wide objects such as the event broker carries over.
class TarnelBaseLogicTest : public QObject
{
  Q_OBJECT
private slots:
  void testCLICommandLine();
  void testCLIProgramRun();
  void testCLIParameterErrors();
  void testCLIPointParameterDefaultNamesNoNode();
  void testCLINumberParameters_data();
  void testCLINumberParameters();
  void testCLIInProcessElapsedTime();
  void testCLIInProcessCapturesOnlyTheToolsOutput();
  void testCLIAutoRunOnChangedParameter_data();
  void testCLIAutoRunOnChangedParameter();
  void testFoldersAndFonts();
  void testPersonInformation_data();
  void testPersonInformation();
  void testPersonInformationEvents();
  void testProcessingThread();
  void testRequests();
  void testRequestModifiedCallback();
  void testPluginQueries_data();
  void testPluginQueries();
  void testModuleShareDirectory();
  void testSceneDataIO();
};

void TarnelBaseLogicTest::testFoldersAndFonts()
{
  vtkNew<vtkTarnelApplicationLogic> logic;
  logic->SetHomeDirectory("/opt/tarnel");
  logic->SetShareDirectory("share/Tarnel-5.12");
  logic->SetTemporaryPath("/tmp/t");
  QCOMPARE(std::string(logic->GetHomeDirectory()), std::string("/opt/tarnel"));
  QCOMPARE(std::string(logic->GetShareDirectory()), std::string("share/Tarnel-5.12"));
  QCOMPARE(std::string(logic->GetTemporaryPath()), std::string("/tmp/t"));
  logic->SetFontFileName(vtkTarnelApplicationLogic::SerifFont, "/f/serif.ttf");
  // Reading by number ties SerifFont to the value 2. The indices 0 and 7, for which no file was
  // set, give an empty string and not an error.
  QCOMPARE(logic->GetFontFileName(2), std::string("/f/serif.ttf"));
  QCOMPARE(logic->GetFontFileName(0), std::string());
  QCOMPARE(logic->GetFontFileName(7), std::string());
  QVERIFY(logic->GetUserInformation());
}

void TarnelBaseLogicTest::testPersonInformation_data()
{
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("organization");
  QTest::newRow("plain") << "Ada Lovelace"
                         << "Analytical";
  // The text form puts ":" between a field and its value and ";" between fields, so a value that
  // contains these characters comes back whole only if they are written in a protected form.
  QTest::newRow("separators") << "a:b;c%d"
                              << "x;y";
  // An empty field has to come back empty and must not take up the text of the field after it.
  QTest::newRow("empty organization") << "Solo"
                                      << "";
  // Each pair of escapes is the UTF-8 form of one accented letter. The trip through std::string
  // and back has to keep both bytes.
  QTest::newRow("unicode") << QString::fromUtf8("Zo\xc3\xab") << QString::fromUtf8("H\xc3\xb4pital");
}

void TarnelBaseLogicTest::testPersonInformation()
{
  QFETCH(QString, name);
  QFETCH(QString, organization);
  vtkNew<vtkPersonInformation> person;
  person->SetName(name.toStdString());
  person->SetOrganization(organization.toStdString());
  QVERIFY(person->SetEmail("ada@example.org"));
  vtkNew<vtkPersonInformation> copy;
  // The second person is filled from the text of the first alone, so what the checks below find
  // has gone through writing and reading.
  copy->SetFromString(person->GetAsString());
  QCOMPARE(QString::fromStdString(copy->GetName()), name);
  QCOMPARE(QString::fromStdString(copy->GetOrganization()), organization);
  QCOMPARE(copy->GetEmail(), std::string("ada@example.org"));
  // Comparing the whole text again also covers the fields that are not compared one by one above.
  QCOMPARE(copy->GetAsString(), person->GetAsString());
}

void TarnelBaseLogicTest::testPersonInformationEvents()
{
  vtkNew<vtkPersonInformation> person;
  int modified = 0;
  vtkNew<vtkCallbackCommand> command;
  command->SetClientData(&modified);
  // The counter travels as client data, so the lambda needs no capture and can be passed as a
  // function pointer.
  command->SetCallback([](vtkObject*, unsigned long, void* clientData, void*) { ++*static_cast<int*>(clientData); });
  person->AddObserver(vtkCommand::ModifiedEvent, command);
  person->SetName("A");
  QCOMPARE(modified, 1);
  // Setting the value a field already has raises no event, so the count stays at 1.
  person->SetName("A");
  QCOMPARE(modified, 1);
  // An invalid email is refused and changes nothing.
  QVERIFY(!person->SetEmail("not an email"));
  QCOMPARE(modified, 1);
  // Reading back its own text changes no field and therefore raises no event, even though the
  // fields are set again from it.
  person->SetFromString(person->GetAsString());
  QCOMPARE(modified, 1);
  // Two fields change here, but the text is applied as one change: the count goes from 1 to 2, not
  // to 3.
  person->SetFromString("Name:B;Login:b");
  QCOMPARE(modified, 2);
  QCOMPARE(person->GetLogin(), std::string("b"));
  // Text without a field and a value clears the person and does not keep the old values. The empty
  // result also shows that empty fields are left out of the text.
  person->SetFromString("garbage without separator");
  QCOMPARE(person->GetAsString(), std::string());
}

void TarnelBaseLogicTest::testProcessingThread()
{
  vtkNew<vtkTarnelApplicationLogic> logic;
  QVERIFY(!logic->IsProcessingThreadRunning());
  // Without a processing thread a task is refused, not kept for later, so callers have to look at
  // the returned value.
  QVERIFY(!logic->ScheduleTask([]() {}));
  QVERIFY(logic->CreateProcessingThread());
  // A second thread is refused while one runs, which keeps the tasks on a single thread and in
  // order. The running thread is left as it is.
  QVERIFY(!logic->CreateProcessingThread());
  QVERIFY(logic->IsProcessingThreadRunning());
  // This asks whether the caller is on the processing thread, not whether such a thread exists, so
  // it is false here although the line above is true.
  QVERIFY(!logic->IsProcessingThread());

  std::mutex mutex;
  std::vector<int> order;
  // Starts as true and is only ever cleared, so a single task on the wrong thread is enough to
  // fail the check after the loop.
  std::atomic<bool> onWorker{ true };
  const std::thread::id testThread = std::this_thread::get_id();
  for (int i = 0; i < 20; ++i)
  {
    // The index is captured by value because the loop has moved on by the time the task runs. The
    // shared objects are captured by reference and have to stay alive until the tasks are done.
    QVERIFY(logic->ScheduleTask([&, i]() {
      if (std::this_thread::get_id() == testThread || !logic->IsProcessingThread())
      {
        onWorker = false;
      }
      std::lock_guard<std::mutex> lock(mutex);
      order.push_back(i);
    }));
  }
  // The tasks append under this mutex, so the size has to be read under it too. With all 20
  // entries present no task is left to write, and the vector can be read below without the lock.
  QVERIFY(waitFor([&]() {
    std::lock_guard<std::mutex> lock(mutex);
    return order.size() == 20;
  }));
  QVERIFY(onWorker);
  for (int i = 0; i < 20; ++i)
  {
    // The tasks have to run one after the other in the order they were scheduled: task 0 first,
    // task 19 last.
    QCOMPARE(order[i], i);
  }
  logic->TerminateProcessingThread();
  QVERIFY(!logic->IsProcessingThreadRunning());
  QVERIFY(!logic->ScheduleTask([]() {}));
  // Terminating again with no thread running has to return normally.
  logic->TerminateProcessingThread();
  // It can be started again.
  QVERIFY(logic->CreateProcessingThread());
}

void TarnelBaseLogicTest::testRequests()
{
  vtkNew<vtkTarnelApplicationLogic> logic;
  // The recorder is attached before the thread starts, so no request can be raised unseen.
  RequestRecorder recorder(logic);
  logic->CreateProcessingThread();
  vtkNew<vtkObject> target;
  int payload = 7;

  // The invoke request carries the four fields; raised on the processing thread.
  std::thread::id workerId;
  // The worker notes its id before it raises the event. The recorder's lock then makes that write
  // visible to the test thread once the count has reached 1.
  QVERIFY(logic->ScheduleTask([&]() {
    workerId = std::this_thread::get_id();
    logic->InvokeEventWithDelay(25, target, 5000, &payload);
  }));
  QVERIFY(waitFor([&]() { return recorder.count() == 1; }));
  QCOMPARE(recorder.Events[0], 1001ul);
  // The delay is handed on as data for the receiver of the request: the event that carries it is
  // raised without waiting for it.
  QCOMPARE(recorder.Invokes[0].Delay, 25u);
  QCOMPARE(recorder.Invokes[0].Caller, static_cast<vtkObject*>(target));
  QCOMPARE(recorder.Invokes[0].EventID, 5000ul);
  // Only the address of the payload is passed, so the caller has to keep the object alive until
  // the event has been delivered.
  QCOMPARE(recorder.Invokes[0].CallData, static_cast<void*>(&payload));
  QVERIFY(recorder.Threads[0] == workerId);

  // Processing requests: queued work runs when the GUI side processes it.
  logic->SetProcessingRequestDelay(40);
  int readRuns = 0;
  int writeRuns = 0;
  // These calls come from the test thread and raise their events before they return, so the count
  // below needs no waiting. Two read requests raise two events, unlike modified requests, which
  // are merged per object.
  logic->RequestReadData([&]() { ++readRuns; });
  logic->RequestReadData([&]() { ++readRuns; });
  logic->RequestWriteData([&]() { ++writeRuns; });
  // One invoke request from above plus two read requests and one write request.
  QCOMPARE(recorder.count(), size_t(4));
  QCOMPARE(recorder.Events[1], 1003ul);
  QCOMPARE(recorder.Events[3], 1004ul);
  // Index 0 is the first read request, because the invoke request went into the other vector.
  QCOMPARE(recorder.Delays[0], 40u);
  QCOMPARE(readRuns, 0);
  // The result is the number of jobs run. Processing empties the queue, so the next call returns
  // 0, and the write job stays queued because reads and writes are kept apart.
  QCOMPARE(logic->ProcessReadData(), 2);
  QCOMPARE(readRuns, 2);
  QCOMPARE(logic->ProcessReadData(), 0);
  QCOMPARE(logic->ProcessWriteData(), 1);
  QCOMPARE(writeRuns, 1);

  // Modified requests: one per object until processed; the object is kept.
  int modified = 0;
  vtkNew<vtkCallbackCommand> command;
  command->SetClientData(&modified);
  command->SetCallback([](vtkObject*, unsigned long, void* clientData, void*) { ++*static_cast<int*>(clientData); });
  // Created by hand and not with vtkNew, so that the test can give up its reference while a
  // request is still pending.
  vtkObject* object = vtkObject::New();
  object->AddObserver(vtkCommand::ModifiedEvent, command);
  logic->RequestModified(object);
  logic->RequestModified(object);
  // From here on only the reference held for the pending request keeps the object alive. Without
  // it ProcessModified() would work on a deleted object.
  object->Delete();
  QCOMPARE(logic->GetNumberOfPendingModifiedRequests(), 1);
  QCOMPARE(recorder.Events.back(), 1002ul);
  QCOMPARE(logic->ProcessModified(), 1);
  // Two requests were made, but the observer hears of one change.
  QCOMPARE(modified, 1);
  QCOMPARE(logic->GetNumberOfPendingModifiedRequests(), 0);
}

void TarnelBaseLogicTest::testRequestModifiedCallback()
{
  vtkNew<vtkTarnelApplicationLogic> logic;
  RequestRecorder recorder(logic);
  vtkNew<vtkCallbackCommand> callback;
  callback->SetClientData(logic);
  // The broker knows nothing of the application logic. This callback passes the request on to the
  // logic, which it finds in the client data, so the client data has to be the logic.
  callback->SetCallback(vtkTarnelApplicationLogic::RequestModifiedCallback);
  vtkEventBroker* broker = vtkEventBroker::GetInstance();
  // Called on the test thread, so that a request from the thread started below counts as one from
  // another thread.
  broker->SetMainThread();
  broker->SetRequestModifiedCallback(callback);

  int modified = 0;
  vtkNew<vtkCallbackCommand> command;
  command->SetClientData(&modified);
  command->SetCallback([](vtkObject*, unsigned long, void* clientData, void*) { ++*static_cast<int*>(clientData); });
  vtkNew<vtkObject> object;
  object->AddObserver(vtkCommand::ModifiedEvent, command);
  // The thread's lambda captures a plain pointer because a vtkNew cannot be copied. The object
  // outlives the thread, which is joined before the test goes on.
  vtkObject* objectPointer = object;
  std::thread other([broker, objectPointer]() { broker->RequestModified(objectPointer); });
  other.join();
  // The observer must not have been called on the other thread: the change is only queued until
  // ProcessModified() runs.
  QCOMPARE(modified, 0);
  QVERIFY(recorder.count() >= 1);
  QCOMPARE(recorder.Events.back(), 1002ul);
  logic->ProcessModified();
  QCOMPARE(modified, 1);
  // The broker is shared by the whole process and outlives this test's logic, so the callback that
  // points to the logic has to be taken out again.
  broker->SetRequestModifiedCallback(nullptr);
}

// The rows use "/opt/t" as home and "100" as revision. A file counts as embedded and built in when
// it lies in home but not in an extension folder, and as installed when it lies in an extension
// folder, wherever that is.
void TarnelBaseLogicTest::testPluginQueries_data()
{
  QTest::addColumn<QString>("file");
  QTest::addColumn<bool>("embedded");
  QTest::addColumn<bool>("builtIn");
  QTest::addColumn<bool>("installed");

  QTest::newRow("in home") << "/opt/t/lib/Tarnel-5.12/qt-loadable-modules/libqTarnelAModule.so" << true << true
                           << false;
  // The file lies below home, yet the extension folder in its path takes it out of the embedded
  // modules.
  QTest::newRow("extension of this revision")
    << "/opt/t/tarnel.org/Extensions-100/E/lib/Tarnel-5.12/qt-loadable-modules/libqTarnelEModule.so" << false << false
    << true;
  // Revision 99 does not match the 100 that is passed in, and still the file is an extension and
  // not a part of the program.
  QTest::newRow("extension of another revision in home")
    << "/opt/t/tarnel.org/Extensions-99/E/libqTarnelEModule.so" << false << false << true;
  QTest::newRow("extension outside home")
    << "/home/u/.config/tarnel.org/Extensions-100/E/libqTarnelEModule.so" << false << false << true;
  QTest::newRow("outside home") << "/srv/modules/libqTarnelXModule.so" << false << false << false;
  // "/opt/tarnel2" begins with the text "/opt/t" but is another folder, so home has to be compared
  // by whole folder names and not by characters.
  QTest::newRow("prefix of home is not home") << "/opt/tarnel2/libqTarnelXModule.so" << false << false << false;
}

void TarnelBaseLogicTest::testPluginQueries()
{
  QFETCH(QString, file);
  QFETCH(bool, embedded);
  QFETCH(bool, builtIn);
  QFETCH(bool, installed);
  const std::string path = file.toStdString();
  QCOMPARE(vtkTarnelApplicationLogic::IsEmbeddedModule(path, "/opt/t", "100", "Extensions"), embedded);
  QCOMPARE(vtkTarnelApplicationLogic::IsPluginBuiltIn(path, "/opt/t", "100", "Extensions"), builtIn);
  // No revision is passed here, which is why extensions of revisions 99 and 100 both count as
  // installed.
  QCOMPARE(vtkTarnelApplicationLogic::IsPluginInstalled(path, "/opt/t", "tarnel.org", "tarnel.org", "Extensions"),
    installed);
}

void TarnelBaseLogicTest::testModuleShareDirectory()
{
  // The file name is dropped, "lib" becomes "share" and the module name is added at the end. The
  // version folder and "qt-loadable-modules" in between are kept.
  QCOMPARE(vtkTarnelModuleLogic::GetModuleShareDirectory("Volumes",
             "/opt/t/lib/Tarnel-5.12/qt-loadable-modules/libqTarnelVolumesModule.so"),
    std::string("/opt/t/share/Tarnel-5.12/qt-loadable-modules/Volumes"));
  // Without a module name there is no folder to name, and the result is empty and not the shared
  // parent folder.
  QCOMPARE(vtkTarnelModuleLogic::GetModuleShareDirectory("", "/x/lib.so"), std::string());
  vtkNew<vtkTarnelModuleLogic> logic;
  logic->SetModuleShareDirectory("/s/Volumes");
  QCOMPARE(logic->GetModuleShareDirectory(), std::string("/s/Volumes"));
}

void TarnelBaseLogicTest::testSceneDataIO()
{
  vtkNew<vtkTarnelApplicationLogic> logic;
  vtkNew<vtkKSDLRemoteDataIOLogic> remote;
  vtkNew<vtkDataIOManagerLogic> dataIO;
  vtkNew<vtkKSDLScene> scene;
  logic->SetKSDLScene(scene);
  // One call connects the parts: the remote logic and the manager logic both get the scene, and
  // the scene, the remote logic and the manager logic end up with the same data IO manager.
  logic->SetKSDLSceneDataIO(scene, remote, dataIO);
  QCOMPARE(remote->GetKSDLScene(), scene.GetPointer());
  QCOMPARE(dataIO->GetKSDLScene(), scene.GetPointer());
  QCOMPARE(dataIO->GetKSDLApplicationLogic(), static_cast<vtkKSDLApplicationLogic*>(logic));
  QCOMPARE(dataIO->GetDataIOManager(), remote->GetDataIOManager());
  QCOMPARE(scene->GetDataIOManager(), static_cast<vtkObject*>(remote->GetDataIOManager()));
  // The data IO manager logic follows the manager's changes.
  const int before = dataIO->GetDataIOManagerModifiedCount();
  // The count is compared with the value taken just before, because the setup may already have
  // raised it. One change of the manager has to add exactly one.
  remote->GetDataIOManager()->EnableAsynchronousIOOn();
  QCOMPARE(dataIO->GetDataIOManagerModifiedCount(), before + 1);
  // Setting null also removes the observer. The remote logic still holds the manager, so the
  // change on the next line does happen but is no longer counted.
  dataIO->SetAndObserveDataIOManager(nullptr);
  remote->GetDataIOManager()->EnableAsynchronousIOOff();
  QCOMPARE(dataIO->GetDataIOManagerModifiedCount(), before + 1);
}

namespace
{
// Each parameter stands for one case of the command line: a short flag only, a long flag only,
// both flags, no default, no flag and no index, and an output that is returned as a value. The
// images carry an index and so go to the end of the line. Each image element has a line to itself,
// which withoutImages() relies on.
const char* const CommandLineXml = R"(<?xml version="1.0"?><executable><title>Words Fixture</title>
<parameters><label>P</label>
<image><name>input</name><label>I</label><channel>input</channel><index>0</index></image>
<image><name>output</name><label>O</label><channel>output</channel><index>1</index></image>
<boolean><name>on</name><label>On</label><flag>o</flag></boolean>
<boolean><name>off</name><label>Off</label><longflag>off</longflag><default>false</default></boolean>
<double><name>sigma</name><label>S</label><flag>s</flag><longflag>sigma</longflag><default>1.5</default></double>
<string><name>note</name><label>N</label><longflag>note</longflag></string>
<double-vector><name>spacing</name><label>Sp</label><longflag>spacing</longflag><default>1,1,2</default></double-vector>
<string><name>unflagged</name><label>U</label><default>lost</default></string>
<integer><name>count</name><label>C</label><channel>output</channel><default>0</default></integer>
</parameters></executable>)";

/// The description of the tool without its two images.
std::string withoutImages()
{
  std::string xml = CommandLineXml;
  for (const char* name : { "input", "output" })
  {
    // The "<" after the name makes the search match the whole name. Both images have to be found:
    // erasing from a position that was not found throws.
    const size_t start = xml.find(std::string("<image><name>") + name + "<");
    const size_t end = xml.find("</image>", start);
    // The closing tag "</image>" has 8 characters, and one more takes the line break after it, so
    // the whole line disappears.
    xml.erase(start, end + 8 - start + 1);
  }
  return xml;
}

/// A shell tool that leaves a mark in its folder when it runs.
QString writeMarkingTool(const QTemporaryDir& folder)
{
  // An empty name tells the caller that the script could not be written, so the tests check it
  // before they go on.
  const QString script = folder.filePath("Marking");
  QFile file(script);
  if (!file.open(QIODevice::WriteOnly))
  {
    return QString();
  }
  // The file "ran" is the proof that the tool was started. Its path is quoted so that a temporary
  // folder with blanks in its name works too.
  file.write(QString("#!/bin/sh\ntouch '%1'\n").arg(folder.filePath("ran")).toUtf8());
  // Closed before it is used: this writes out the buffered text, and Linux refuses to execute a
  // file that is still open for writing.
  file.close();
  file.setPermissions(file.permissions() | QFile::ExeOwner);
  return script;
}

/// Gives \a logic the tool without images as its module, of the kind \a type
/// at \a target, with its runs in the folder "runs" of \a folder.
bool setToolWithoutImages(vtkTarnelCLIModuleLogic* logic, const QTemporaryDir& folder, const std::string& type,
  const std::string& target)
{
  ModuleDescription description;
  ModuleDescriptionParser parser;
  // The parser returns 0 on success.
  if (parser.Parse(withoutImages(), description) != 0)
  {
    return false;
  }
  // The XML says neither what kind of tool it is nor where it lies, so both are filled in after
  // parsing.
  description.SetType(type);
  description.SetTarget(target);
  // The runs get a folder of their own, apart from the script and its mark, so that a test can
  // check that nothing is left in it.
  logic->SetTemporaryDirectory(folder.filePath("runs").toStdString());
  // This has to come before CreateNode(), because new parameter sets are made from the default
  // description.
  logic->SetDefaultModuleDescription(description);
  return true;
}

/// Gives \a logic the program tool of \a xml at \a target, with \a scene
/// and its runs in the folder "runs" of \a folder, and adds a parameter set
/// of it to the scene (null when the description does not parse).
vtkSmartPointer<vtkKSDLCommandLineModuleNode> sceneToolNode(vtkTarnelCLIModuleLogic* logic, vtkKSDLScene* scene,
  const QTemporaryDir& folder, const std::string& xml, const QString& target)
{
  ModuleDescription description;
  ModuleDescriptionParser parser;
  if (parser.Parse(xml, description) != 0)
  {
    return nullptr;
  }
  description.SetType("CommandLineModule");
  description.SetTarget(target.toStdString());
  logic->SetKSDLScene(scene);
  logic->SetTemporaryDirectory(folder.filePath("runs").toStdString());
  logic->SetDefaultModuleDescription(description);
  // CreateNode() hands over a reference. Take() adopts it without adding another, so the node is
  // released when its last holder lets go.
  vtkSmartPointer<vtkKSDLCommandLineModuleNode> node =
    vtkSmartPointer<vtkKSDLCommandLineModuleNode>::Take(logic->CreateNode());
  // Only a node in the scene gives the tool's image and point parameters a scene in which their
  // node ids can be looked up.
  scene->AddNode(node);
  return node;
}

/// The error messages a VTK object reports while it is alive.
struct ErrorMessages
{
  std::vector<std::string> Texts;
  vtkNew<vtkCallbackCommand> Command;
  explicit ErrorMessages(vtkObject* object)
  {
    this->Command->SetClientData(this);
    // For an error event VTK passes the message as a C string. It is copied because it does not
    // outlast the callback.
    this->Command->SetCallback([](vtkObject*, unsigned long, void* clientData, void* callData) {
      static_cast<ErrorMessages*>(clientData)->Texts.push_back(static_cast<const char*>(callData));
    });
    // With an observer for this event VTK hands the message over and does not print it, so an
    // expected error does not clutter the test output.
    object->AddObserver(vtkCommand::ErrorEvent, this->Command);
  }
};
} // namespace

void TarnelBaseLogicTest::testCLICommandLine()
{
  ModuleDescription description;
  ModuleDescriptionParser parser;
  QCOMPARE(parser.Parse(CommandLineXml, description), 0);
  description.SetType("CommandLineModule");
  description.SetTarget("/tools/Words");
  vtkNew<vtkTarnelCLIModuleLogic> logic;
  logic->SetDefaultModuleDescription(description);
  vtkSmartPointer<vtkKSDLCommandLineModuleNode> node =
    vtkSmartPointer<vtkKSDLCommandLineModuleNode>::Take(logic->CreateNode());
  QCOMPARE(node->GetModuleName(), std::string("Words Fixture"));
  node->SetParameterAsBool("on", true);
  // A value with blanks and quotes stays one word: no shell reads it.
  node->SetParameterAsString("note", "a \"b\" ; rm -rf c");
  // The files are given as pairs of parameter name and path, here with the output first. The index
  // in the description decides their order on the command line, not the order given here.
  const std::vector<std::string> words =
    logic->BuildCommandLine(node, { { "output", "/run/2_out.nrrd" }, { "input", "/run/1_in.nrrd" } }, "/run/rp.txt");
  // The short flag is used only where there is no long one: "-o" but "--sigma". A false boolean, a
  // parameter without flag and index, and the output value "count" add no word. These are 12
  // words; without the two images and the two words for the return file, 8 remain.
  const std::vector<std::string> expected = { "/tools/Words", "-o", "--sigma", "1.5", "--note", "a \"b\" ; rm -rf c",
    "--spacing", "1,1,2", "--returnparameterfile", "/run/rp.txt", "/run/1_in.nrrd", "/run/2_out.nrrd" };
  QCOMPARE(words, expected);
  // Without files the node parameters are left out.
  QCOMPARE(logic->BuildCommandLine(node, {}, "").size(), std::size_t(8));
}

void TarnelBaseLogicTest::testCLIProgramRun()
{
  QTemporaryDir folder;
  const QString script = folder.filePath("Words");
  QFile file(script);
  QVERIFY(file.open(QIODevice::WriteOnly));
  // The script prints progress tags, the number of its arguments and an error line, writes a value
  // to the return file if it is given one, and ends with code 3. One run thus covers the progress
  // tags, both output texts, the return file and the exit code.
  file.write("#!/bin/sh\n"
             "echo \"<filter-start><filter-name>F</filter-name><filter-comment>step</filter-comment></filter-start>\"\n"
             "echo \"<filter-progress>0.5</filter-progress>\"\n"
             "echo \"words: $#\"\n"
             "for a; do last=\"$a\"; done\n"
             "while [ $# -gt 0 ]; do [ \"$1\" = --returnparameterfile ] && echo \"count = 42\" > \"$2\"; shift; done\n"
             "echo oops >&2\n"
             "exit 3\n");
  file.close();
  QVERIFY(file.setPermissions(file.permissions() | QFile::ExeOwner));
  // The run of a tool without images (a run without the images a tool
  // needs is refused, see testCLIParameterErrors).
  ModuleDescription description;
  ModuleDescriptionParser parser;
  QCOMPARE(parser.Parse(withoutImages(), description), 0);
  description.SetType("CommandLineModule");
  description.SetTarget(script.toStdString());
  vtkNew<vtkTarnelCLIModuleLogic> logic;
  logic->SetTemporaryDirectory(folder.filePath("runs").toStdString());
  logic->SetDefaultModuleDescription(description);
  vtkSmartPointer<vtkKSDLCommandLineModuleNode> node =
    vtkSmartPointer<vtkKSDLCommandLineModuleNode>::Take(logic->CreateNode());
  // No application logic: Apply runs at once.
  logic->Apply(node);
  // The exit code of 3 makes the run a failed one, although the program started and its output was
  // collected.
  QCOMPARE(node->GetStatus(), int(vtkKSDLCommandLineModuleNode::CompletedWithErrors));
  // The progress tags are taken out of the text that is kept. The six words are "--sigma 1.5",
  // "--spacing 1,1,2" and "--returnparameterfile" with its path: "note" is empty and the booleans
  // are not set.
  QCOMPARE(node->GetOutputText(), std::string("words: 6\n"));
  QCOMPARE(node->GetErrorText(), std::string("oops\n"));
  // A failed run reads nothing back.
  QCOMPARE(node->GetParameterAsString("count"), std::string("0"));
  // The files of a run are removed after a failure as well, including the return file the script
  // wrote.
  QCOMPARE(QDir(folder.filePath("runs")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
  QCOMPARE(node->GetModuleDescription().GetProcessInformation()->ElapsedTime, 0.0);

  // A program that cannot start.
  description.SetTarget(folder.filePath("Missing").toStdString());
  // Existing parameter sets keep the description they were made with, so a new one is created for
  // the missing program.
  logic->SetDefaultModuleDescription(description);
  vtkSmartPointer<vtkKSDLCommandLineModuleNode> missing =
    vtkSmartPointer<vtkKSDLCommandLineModuleNode>::Take(logic->CreateNode());
  logic->ApplyAndWait(missing);
  QCOMPARE(missing->GetStatus(), int(vtkKSDLCommandLineModuleNode::CompletedWithErrors));
  // The error text has to name the program, since there is no output that could tell the user what
  // went wrong.
  QVERIFY(QString::fromStdString(missing->GetErrorText()).contains("Missing"));
}

void TarnelBaseLogicTest::testCLIParameterErrors()
{
  QTemporaryDir folder;
  const QString script = writeMarkingTool(folder);
  QVERIFY(!script.isEmpty());
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkTarnelCLIModuleLogic> logic;
  // The full description is used here, with its two images, because the refusals below depend on
  // inputs that need a node.
  vtkSmartPointer<vtkKSDLCommandLineModuleNode> node = sceneToolNode(logic, scene, folder, CommandLineXml, script);
  QVERIFY(node);

  // The tool's parameters, in the order of its description.
  vtkNew<vtkStringArray> names;
  node->GetParameterNames(names);
  std::vector<std::string> listed;
  for (vtkIdType i = 0; i < names->GetNumberOfValues(); ++i)
  {
    listed.push_back(names->GetValue(i));
  }
  const std::vector<std::string> expected = { "input", "output", "on", "off", "sigma", "note", "spacing", "unflagged",
    "count" };
  QCOMPARE(listed, expected);
  // The tag is the name of the parameter's element in the XML.
  QCOMPARE(node->GetParameterTag("sigma"), std::string("double"));
  QCOMPARE(node->GetParameterChannel("output"), std::string("output"));
  QCOMPARE(node->GetParameterLabel("input"), std::string("I"));
  QVERIFY(node->IsModuleParameter("note"));
  QVERIFY(!node->IsModuleParameter("lower"));
  // Asking for a parameter the tool does not have gives an empty string and no failure.
  QCOMPARE(node->GetParameterTag("lower"), std::string());

  // A name the tool does not have is refused, naming its parameters.
  {
    ErrorMessages errors(node);
    QVERIFY(!node->SetParameterAsString("lower", "60"));
    // The refused name must not be stored either: otherwise a misspelt parameter would look as if
    // it had been set and never reach the tool.
    QVERIFY(!node->HasParameter("lower"));
    QCOMPARE(errors.Texts.size(), std::size_t(1));
    const QString text = QString::fromStdString(errors.Texts.front());
    // The message lists the valid names in the order of the description, so that a script's author
    // can spot the misspelling.
    QVERIFY2(text.contains("\"lower\"") && text.contains("input, output, on, off, sigma"), qPrintable(text));
    // Names are case-sensitive: "Sigma" is not taken for "sigma", which keeps its default of 1.5.
    QVERIFY(!node->SetParameterAsDouble("Sigma", 2.0));
    QCOMPARE(node->GetParameterAsString("sigma"), std::string("1.5"));
    QVERIFY(node->SetParameterAsDouble("sigma", 2.0));
  }

  // An image the tool needs is missing: the run is refused, naming it, and
  // the tool does not run.
  logic->ApplyAndWait(node);
  QCOMPARE(node->GetStatus(), int(vtkKSDLCommandLineModuleNode::CompletedWithErrors));
  // The message gives both the name, which scripts use, and the label, which a panel shows.
  QVERIFY2(QString::fromStdString(node->GetErrorText()).contains("Input \"input\" (I) has no node"),
    node->GetErrorText().c_str());
  // The missing mark shows that the run was refused before the program was started, not that it
  // failed on its own.
  QVERIFY(!QFile::exists(folder.filePath("ran")));

  // A node that is not in the scene.
  node->SetParameterAsString("input", "vtkKSDLScalarVolumeNode7");
  // Setting the id succeeded although no such node exists. Whether it names a node in the scene is
  // only checked when the tool is run.
  logic->ApplyAndWait(node);
  QCOMPARE(node->GetStatus(), int(vtkKSDLCommandLineModuleNode::CompletedWithErrors));
  QVERIFY2(QString::fromStdString(node->GetErrorText())
             .contains("Input \"input\" (I) names the node \"vtkKSDLScalarVolumeNode7\", which is not in the scene"),
    node->GetErrorText().c_str());
  QVERIFY(!QFile::exists(folder.filePath("ran")));
  // Both refused runs leave the folder empty, so checking the inputs leaves no files behind.
  QCOMPARE(QDir(folder.filePath("runs")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

/// A point or region parameter's default in the description is coordinates
/// ("0,0,0"), not a node: left as it is, the parameter has no node and the
/// tool runs without it (the resampling tools' rotation centre refused every
/// run with "names the node "0,0,0"" until a point list was chosen).
void TarnelBaseLogicTest::testCLIPointParameterDefaultNamesNoNode()
{
  QTemporaryDir folder;
  const QString script = folder.filePath("Arguments");
  QFile file(script);
  QVERIFY(file.open(QIODevice::WriteOnly));
  // The script prints its arguments, so the output text shows exactly which words reached the
  // tool.
  file.write("#!/bin/sh\necho \"$@\"\n");
  file.close();
  QVERIFY(file.setPermissions(file.permissions() | QFile::ExeOwner));
  // All three parameters have coordinates as default. "center" and "box" have a flag and may be
  // left out, while "seeds" has an index, and a positional argument cannot be skipped.
  const char* const xml = R"(<?xml version="1.0"?><executable><title>Points Fixture</title>
<parameters><label>P</label>
<point multiple="false" coordinateSystem="lps"><name>center</name><label>Ce</label><longflag>center</longflag>
<default>0,0,0</default></point>
<region multiple="true" coordinateSystem="ras"><name>box</name><label>B</label><longflag>box</longflag>
<default>0,0,0,1,1,1</default></region>
<point multiple="true" coordinateSystem="ras"><name>seeds</name><label>Se</label><index>0</index>
<default>0,0,0</default></point>
</parameters></executable>)";
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkTarnelCLIModuleLogic> logic;
  vtkSmartPointer<vtkKSDLCommandLineModuleNode> node = sceneToolNode(logic, scene, folder, xml, script);
  QVERIFY(node);

  // A parameter the tool needs (by its position) still needs a node.
  logic->ApplyAndWait(node);
  QCOMPARE(node->GetStatus(), int(vtkKSDLCommandLineModuleNode::CompletedWithErrors));
  QVERIFY2(QString::fromStdString(node->GetErrorText()).contains("Input \"seeds\" (Se) has no node"),
    node->GetErrorText().c_str());

  // Given that one, the two left at their defaults are left out.
  vtkNew<vtkKSDLMarkupsFiducialNode> seeds;
  // The node gets its id when it enters the scene, so it has to be added before GetID() is used
  // below.
  scene->AddNode(seeds);
  seeds->AddControlPoint(vtkVector3d(1, 2, 3));
  QVERIFY(node->SetParameterAsString("seeds", seeds->GetID()));
  logic->ApplyAndWait(node);
  QCOMPARE(node->GetStatus(), int(vtkKSDLCommandLineModuleNode::Completed));
  const QString words = QString::fromStdString(node->GetOutputText());
  // The pattern covers the whole output, so neither "--center" nor "--box" nor a return file may
  // appear beside the point. The coordinates keep their signs because "seeds" asks for ras, the
  // scene's own system; in lps the point would be -1,-2,3.
  QVERIFY2(QRegularExpression("^1(\\.0*)?,2(\\.0*)?,3(\\.0*)?\n$").match(words).hasMatch(), qPrintable(words));

  // A value that is not the default and names no node is still refused.
  QVERIFY(node->SetParameterAsString("center", "0,0,1"));
  // "0,0,1" differs from the default "0,0,0" and is therefore read as the id of a node, which the
  // scene does not have.
  logic->ApplyAndWait(node);
  QCOMPARE(node->GetStatus(), int(vtkKSDLCommandLineModuleNode::CompletedWithErrors));
  QVERIFY2(QString::fromStdString(node->GetErrorText())
             .contains("Input \"center\" (Ce) names the node \"0,0,1\", which is not in the scene"),
    node->GetErrorText().c_str());
}

void TarnelBaseLogicTest::testCLINumberParameters_data()
{
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("value");
  // True when the tool is expected to start and complete with this value, false when the run has
  // to be refused.
  QTest::addColumn<bool>("runs");
  QTest::newRow("list with a word") << "spacing"
                                    << "1,x,2" << false;
  QTest::newRow("list that is a word") << "spacing"
                                       << "abc" << false;
  // An empty element is an error and is neither skipped nor read as 0: skipping it would turn
  // three spacings into two.
  QTest::newRow("list with an empty element") << "spacing"
                                              << "1,,2" << false;
  // Each element has to be a number to its end. Reading as far as possible would take "2mm" for 2.
  QTest::newRow("list with a number followed by text") << "spacing"
                                                       << "1,2mm,3" << false;
  // Blanks around an element and exponents are accepted, so the check must not be stricter than
  // the usual ways to write a number.
  QTest::newRow("list with blanks and exponents") << "spacing"
                                                  << " 1, 1.5 ,2e0" << true;
  QTest::newRow("number followed by text") << "sigma"
                                           << "1.5x" << false;
  // A double ends near 1.8e308, so this text has the form of a number but no finite value.
  QTest::newRow("number that is too large") << "sigma"
                                            << "1e999" << false;
  QTest::newRow("negative number") << "sigma"
                                   << "-0.25" << true;
}

void TarnelBaseLogicTest::testCLINumberParameters()
{
  QFETCH(QString, name);
  QFETCH(QString, value);
  QFETCH(bool, runs);
  QTemporaryDir folder;
  const QString script = writeMarkingTool(folder);
  QVERIFY(!script.isEmpty());
  vtkNew<vtkTarnelCLIModuleLogic> logic;
  QVERIFY(setToolWithoutImages(logic, folder, "CommandLineModule", script.toStdString()));
  vtkSmartPointer<vtkKSDLCommandLineModuleNode> node =
    vtkSmartPointer<vtkKSDLCommandLineModuleNode>::Take(logic->CreateNode());
  // Any text can be stored in a number parameter. The value is checked when the tool is run, which
  // is why this succeeds in every row.
  QVERIFY(node->SetParameterAsString(name.toStdString(), value.toStdString()));
  logic->ApplyAndWait(node);
  // The tools read a text that is not a number as 0 and run on it: such a
  // run is refused before the tool starts, naming the parameter and value.
  QCOMPARE(QFile::exists(folder.filePath("ran")), runs);
  const QString errors = QString::fromStdString(node->GetErrorText());
  if (runs)
  {
    QCOMPARE(node->GetStatus(), int(vtkKSDLCommandLineModuleNode::Completed));
    QVERIFY2(errors.isEmpty(), qPrintable(errors));
  }
  else
  {
    QCOMPARE(node->GetStatus(), int(vtkKSDLCommandLineModuleNode::CompletedWithErrors));
    // The message has to quote the value exactly as it was set, so the user can find it among the
    // parameters.
    QVERIFY2(errors.contains(QString("Parameter \"%1\"").arg(name)) && errors.contains(QString("\"%1\"").arg(value)),
      qPrintable(errors));
  }
  QCOMPARE(QDir(folder.filePath("runs")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

namespace
{
/// A tool called in the process that runs two stages of 150 ms and, as the
/// filter watchers of the tools do, writes into the progress block the time
/// of the stage it is in only.
int twoStageEntryPoint(int argc, char* argv[])
{
  ModuleProcessInformation* information = nullptr;
  // The bound i + 1 leaves out the last word, so the value after the option can be read without
  // running past the arguments.
  for (int i = 1; i + 1 < argc; ++i)
  {
    if (std::string(argv[i]) == "--processinformationaddress")
    {
      void* address = nullptr;
      // The address was printed as text by the caller. It is looked up in the registry and not
      // simply used as a pointer, so an address that is not registered gives no block to write to.
      std::sscanf(argv[i + 1], "%p", &address);
      information = ModuleProcessInformationRegistry::Find(address);
    }
  }
  // Without the block there is nothing to report to. The non-zero result makes the run fail, which
  // the test sees in the node's status.
  if (!information)
  {
    return 1;
  }
  for (int stage = 0; stage < 2; ++stage)
  {
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    information->Progress = 0.5f * static_cast<float>(stage + 1);
    // The clock starts anew in each stage, so after the second stage this holds about 0.15 seconds
    // and not the 0.3 seconds of the whole run.
    information->ElapsedTime = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The callback is optional and is called only when both the function and its client data are
    // set.
    if (information->ProgressCallbackFunction && information->ProgressCallbackClientData)
    {
      information->ProgressCallbackFunction(information->ProgressCallbackClientData);
    }
  }
  return 0;
}
} // namespace

void TarnelBaseLogicTest::testCLIInProcessElapsedTime()
{
  QTemporaryDir folder;
  char target[64];
  // A tool called in the process is named by the address of its entry point after "tarnel:". With
  // the type "SharedObjectModule" the logic calls this function and starts no program.
  std::snprintf(target, sizeof(target), "tarnel:%p", reinterpret_cast<void*>(&twoStageEntryPoint));
  vtkNew<vtkTarnelCLIModuleLogic> logic;
  QVERIFY(setToolWithoutImages(logic, folder, "SharedObjectModule", target));
  vtkSmartPointer<vtkKSDLCommandLineModuleNode> node =
    vtkSmartPointer<vtkKSDLCommandLineModuleNode>::Take(logic->CreateNode());
  // Timing the call from outside gives an upper limit for the elapsed time the logic may report.
  const auto start = std::chrono::steady_clock::now();
  logic->ApplyAndWait(node);
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  QCOMPARE(node->GetStatus(), int(vtkKSDLCommandLineModuleNode::Completed));
  // The elapsed time shown after the run is the run's, not that of the last
  // stage the tool timed.
  const double elapsed = node->GetModuleDescription().GetProcessInformation()->ElapsedTime;
  // Two stages of at least 150 ms make 0.3 seconds the lower limit. The time of the last stage
  // alone, about 0.15 seconds, would fail.
  QVERIFY2(elapsed >= 0.3 && elapsed <= took, qPrintable(QString("elapsed %1 s of %2 s").arg(elapsed).arg(took)));
}

namespace
{
/// A tool called in the process that writes to the C++ and C standard
/// streams while another thread of the process (as the program and its
/// scripts do) writes to them too.
int chattyEntryPoint(int, char*[])
{
  std::cout << "tool says" << std::endl;
  // Unlike std::endl this does not flush, so the text may still sit in the C library's buffer when
  // the tool returns. It has to end up in the tool's output all the same.
  std::printf("tool prints\n");
  std::cerr << "tool warns" << std::endl;
  std::fprintf(stderr, "tool complains\n");
  // The text of this thread must not land in the tool's output, even though it is written while
  // the capture is active. The capture therefore has to tell the threads apart.
  std::thread other([]() {
    std::cout << "program says" << std::endl;
    std::printf("program prints\n");
    std::fflush(stdout);
  });
  // Waiting here makes sure that the other thread has finished writing while the tool is still
  // running.
  other.join();
  return 0;
}
} // namespace

void TarnelBaseLogicTest::testCLIInProcessCapturesOnlyTheToolsOutput()
{
  QTemporaryDir folder;
  char target[64];
  std::snprintf(target, sizeof(target), "tarnel:%p", reinterpret_cast<void*>(&chattyEntryPoint));
  vtkNew<vtkTarnelCLIModuleLogic> logic;
  QVERIFY(setToolWithoutImages(logic, folder, "SharedObjectModule", target));
  vtkSmartPointer<vtkKSDLCommandLineModuleNode> node =
    vtkSmartPointer<vtkKSDLCommandLineModuleNode>::Take(logic->CreateNode());
  // The process's own output: std::cout's buffer, and what reaches its
  // standard output file.
  std::ostringstream programOutput;
  // The buffer is exchanged before the run, so that what the logic passes on as the program's own
  // output arrives here.
  std::streambuf* previous = std::cout.rdbuf(programOutput.rdbuf());
  QTemporaryFile descriptorOutput;
  QVERIFY(descriptorOutput.open());
  // Text printed earlier is written out first; otherwise it would end up in the temporary file and
  // break the comparison.
  std::fflush(stdout);
  // Keeps the real standard output open under another number, so that it can be put back after the
  // run.
  const int savedDescriptor = ::dup(STDOUT_FILENO);
  ::dup2(descriptorOutput.handle(), STDOUT_FILENO);
  logic->ApplyAndWait(node);
  // Flushed while the descriptor still points to the temporary file, so that text left in the
  // buffer goes there and not to the real output.
  std::fflush(stdout);
  ::dup2(savedDescriptor, STDOUT_FILENO);
  ::close(savedDescriptor);
  // Put back before the checks: a failing check returns from the test at once, and std::cout would
  // be left with a buffer that no longer exists.
  std::cout.rdbuf(previous);
  QCOMPARE(node->GetStatus(), int(vtkKSDLCommandLineModuleNode::Completed));
  // The C++ and the C stream share one text, in the order in which the tool wrote to them.
  QCOMPARE(node->GetOutputText(), std::string("tool says\ntool prints\n"));
  QCOMPARE(node->GetErrorText(), std::string("tool warns\ntool complains\n"));
  QCOMPARE(programOutput.str(), std::string("program says\n"));
  // Writing through the duplicated descriptor moved the position in the file, which both share, so
  // reading has to start again from the beginning.
  QVERIFY(descriptorOutput.seek(0));
  QCOMPARE(descriptorOutput.readAll(), QByteArray("program prints\n"));
}

void TarnelBaseLogicTest::testCLIAutoRunOnChangedParameter_data()
{
  QTest::addColumn<bool>("describedFirst");
  // A script's parameter set (the logic's CreateNodeInScene) has its
  // description when it enters the scene; the one a module panel creates
  // enters it with the module's title as attribute and gets the description
  // afterwards.
  QTest::newRow("described before it enters the scene") << true;
  QTest::newRow("described after it entered the scene, as a panel does") << false;
}

void TarnelBaseLogicTest::testCLIAutoRunOnChangedParameter()
{
  QFETCH(bool, describedFirst);
  QTemporaryDir folder;
  const QString script = writeMarkingTool(folder);
  QVERIFY(!script.isEmpty());
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkTarnelCLIModuleLogic> logic;
  logic->SetKSDLScene(scene);
  QVERIFY(setToolWithoutImages(logic, folder, "CommandLineModule", script.toStdString()));
  vtkKSDLCommandLineModuleNode* node = nullptr;
  if (describedFirst)
  {
    // The scene holds this node, so a plain pointer is enough and no reference is adopted, unlike
    // with CreateNode().
    node = logic->CreateNodeInScene();
  }
  else
  {
    vtkNew<vtkKSDLCommandLineModuleNode> created;
    // The attribute has to be the title in the description, "Words Fixture", since at this point
    // nothing else links the node to the tool.
    created->SetAttribute("CommandLineModule", "Words Fixture");
    // The scene keeps its own reference, so the node stays alive when "created" goes out of scope
    // at the end of the block.
    node = vtkKSDLCommandLineModuleNode::SafeDownCast(scene->AddNode(created));
    node->SetModuleDescription(logic->GetDefaultModuleDescription());
  }
  QVERIFY(node);
  // The mode says which changes start a run and SetAutoRun() switches this on. Both are needed.
  node->SetAutoRunMode(vtkKSDLCommandLineModuleNode::AutoRunOnChangedParameter);
  node->SetAutoRun(true);
  // Switching auto-run on must not start a run by itself; it takes a change of a parameter.
  QVERIFY(!QFile::exists(folder.filePath("ran")));
  // Without an application logic the run happens at once.
  QVERIFY(node->SetParameterAsDouble("sigma", 2.5));
  QVERIFY(QFile::exists(folder.filePath("ran")));
  QCOMPARE(node->GetStatus(), int(vtkKSDLCommandLineModuleNode::Completed));
  // With auto-run off a change runs nothing.
  QVERIFY(QFile::remove(folder.filePath("ran")));
  // The mode stays as it was, so this shows that the switch alone is enough to stop the runs.
  node->SetAutoRun(false);
  // The value differs from the 2.5 set before, so it is a real change, and only the switch can be
  // the reason that nothing runs.
  QVERIFY(node->SetParameterAsDouble("sigma", 3.0));
  QVERIFY(!QFile::exists(folder.filePath("ran")));
}

// Creates an application object without a user interface, so the tests run on machines without a
// display. The class is declared in this source and not in a header, so the moc output has to be
// included after it.
QTEST_GUILESS_MAIN(TarnelBaseLogicTest)
#include "TarnelBaseLogicTest.moc"
