// Tests of the scene library's services: message collection, translation
// hook, event broker, cache manager and zip archives.

#include "vtkCacheManager.h"
#include "vtkEventBroker.h"
#include "vtkKSDLArchive.h"
#include "vtkKSDLI18N.h"
#include "vtkKSDLMessageCollection.h"
#include "vtkKSDLTranslator.h"
#include "vtkObservation.h"

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkSmartPointer.h>

#include <archive.h>
#include <archive_entry.h>

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <locale.h>
#include <map>
#include <thread>

namespace fs = std::filesystem;

namespace
{
//----------------------------------------------------------------------------
// A translator that marks its output, to see that it is used.
class vtkMarkingTranslator : public vtkKSDLTranslator
{
public:
  static vtkMarkingTranslator* New();
  vtkTypeMacro(vtkMarkingTranslator, vtkKSDLTranslator);
  // Builds "[context|disambiguation] text" and then puts the count in for %n, so a test can read
  // from the result which arguments arrived: Translate("c", "Open", "menu", 2) gives "[c|menu]
  // Open". Null pointers turn into empty strings, because building a std::string from null is
  // undefined.
  std::string Translate(const char* context, const char* sourceText, const char* disambiguation, int n) override
  {
    std::string result = std::string("[") + (context ? context : "") + "|" + (disambiguation ? disambiguation : "") +
                         "] " + (sourceText ? sourceText : "");
    return ReplacePluralCount(result, n);
  }
};
vtkStandardNewMacro(vtkMarkingTranslator);

//----------------------------------------------------------------------------
// Counts the events of an object and remembers their order.
struct EventRecorder
{
  // Tests fill this struct by position, as in { {}, "low", false, &order }, so reordering the
  // fields changes what those initializers mean.
  std::vector<std::string> Calls;
  std::string Name;
  bool Abort = false;
  // Optional list shared by several recorders. Calls tells how often one recorder ran; this list
  // tells in which order different recorders ran.
  std::vector<std::string>* Shared = nullptr;
  // Kept for comparing addresses and not dereferenced, since the data may be gone once the event
  // is over.
  void* LastCallData = nullptr;

  // Static, because vtkCallbackCommand takes a plain function pointer; the recorder comes back
  // through clientData, which must point to an EventRecorder.
  static void Callback(vtkObject*, unsigned long, void* clientData, void* callData)
  {
    EventRecorder* self = static_cast<EventRecorder*>(clientData);
    self->LastCallData = callData;
    self->Calls.push_back(self->Name);
    if (self->Shared)
    {
      self->Shared->push_back(self->Name);
    }
  }
};

// The command stores a bare pointer to the recorder and does not own it, so the recorder has to
// outlive any event that can still reach the command.
vtkSmartPointer<vtkCallbackCommand> MakeCommand(EventRecorder* recorder, bool abort = false)
{
  auto command = vtkSmartPointer<vtkCallbackCommand>::New();
  command->SetClientData(recorder);
  command->SetCallback(&EventRecorder::Callback);
  // With the flag on, VTK stops passing the event on once this command has run, so observers of
  // lower priority do not see it.
  command->SetAbortFlagOnExecute(abort ? 1 : 0);
  return command;
}

//----------------------------------------------------------------------------
// Archive building for the hostile cases.
struct ArchiveEntry
{
  // The defaults and the missing explicit let tests write entries as short braces: { "Ext/", 'd' }
  // is a folder, { "ok/link", 'l', "", ".." } a link to the parent folder.
  ArchiveEntry(const std::string& name = std::string(), char type = 'f', const std::string& content = std::string(),
    const std::string& target = std::string())
    : Name(name)
    , Type(type)
    , Content(content)
    , Target(target)
  {
  }
  std::string Name;
  char Type = 'f'; // f file, d folder, l symbolic link, h hard link, c character device, p fifo
  // Written for type f only; the other types carry no data.
  std::string Content;
  std::string Target; // link target
};

// Writes through libarchive directly rather than through vtkKSDLArchive, so names such as "../x"
// get into the archive. Tar is for entry types the zip writer does not take: the rows with hard
// links, devices and FIFOs ask for it. Returns false when the file cannot be opened or closing it
// fails.
bool WriteArchive(const std::string& fileName, const std::vector<ArchiveEntry>& entries, bool tar = false)
{
  struct archive* a = archive_write_new();
  if (tar)
  {
    archive_write_set_format_pax_restricted(a);
  }
  else
  {
    archive_write_set_format_zip(a);
  }
  if (archive_write_open_filename(a, fileName.c_str()) != ARCHIVE_OK)
  {
    archive_write_free(a);
    return false;
  }
  for (const ArchiveEntry& item : entries)
  {
    struct archive_entry* e = archive_entry_new();
    archive_entry_set_pathname(e, item.Name.c_str());
    archive_entry_set_perm(e, 0644);
    switch (item.Type)
    {
      case 'd': archive_entry_set_filetype(e, AE_IFDIR); break;
      case 'l':
        archive_entry_set_filetype(e, AE_IFLNK);
        archive_entry_set_symlink(e, item.Target.c_str());
        break;
      case 'h':
        // libarchive describes a hard link as a regular file entry with a link target; there is no
        // file type for it.
        archive_entry_set_filetype(e, AE_IFREG);
        archive_entry_set_hardlink(e, item.Target.c_str());
        break;
      case 'c': archive_entry_set_filetype(e, AE_IFCHR); break;
      case 'p': archive_entry_set_filetype(e, AE_IFIFO); break;
      default:
        archive_entry_set_filetype(e, AE_IFREG);
        // The size has to be set before the header goes out, because the header announces it and
        // the data written afterwards is held to it.
        archive_entry_set_size(e, static_cast<la_int64_t>(item.Content.size()));
    }
    archive_write_header(a, e);
    if (item.Type == 'f' && !item.Content.empty())
    {
      archive_write_data(a, item.Content.data(), item.Content.size());
    }
    archive_entry_free(e);
  }
  // Closing writes the end of the archive, for zip the central directory, so the archive is
  // complete only when this succeeds. Freeing comes after it, whatever the result.
  const bool ok = archive_write_close(a) == ARCHIVE_OK;
  archive_write_free(a);
  return ok;
}

// Reads the bytes unchanged, zeros and line ends included. A file that cannot be opened gives an
// empty string, which a comparison with expected content then reports.
std::string ReadFile(const fs::path& path)
{
  std::ifstream input(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
}

// Replaces the content of an existing file. The parent folder must exist already; the stream does
// not create it. The stream closes on return, so the file can be read or given another time
// straight afterwards.
void WriteFile(const fs::path& path, const std::string& content)
{
  std::ofstream output(path, std::ios::binary);
  output << content;
}

/// Every path below \a root (relative, sorted), folders with a trailing "/".
QStringList Tree(const fs::path& root)
{
  QStringList result;
  std::error_code error;
  // A missing root gives an empty list, the same as an empty folder, so a test that must tell them
  // apart has to ask fs::exists() as well.
  if (!fs::exists(root, error))
  {
    return result;
  }
  // The iterator does not descend into links to folders. Errors while stepping go into error
  // instead of being thrown.
  for (fs::recursive_directory_iterator it(root, error), end; it != end; it.increment(error))
  {
    QString name = QString::fromStdString(fs::relative(it->path(), root).string());
    // is_directory() looks through links, so the second test is what keeps a link to a folder from
    // being listed like a folder.
    if (it->is_directory() && !it->is_symlink())
    {
      name += "/";
    }
    result << name;
  }
  // The order of a folder's entries is unspecified; sorting makes two trees comparable with
  // QCOMPARE.
  result.sort();
  return result;
}

// Substring search over the message texts, so a test can name the telling part, such as "hard
// link", without fixing the whole wording.
bool MessagesContain(vtkKSDLMessageCollection* messages, const std::string& text)
{
  for (int i = 0; i < messages->GetNumberOfMessages(); ++i)
  {
    if (messages->GetNthMessageText(i).find(text) != std::string::npos)
    {
      return true;
    }
  }
  return false;
}
} // namespace

Q_DECLARE_METATYPE(std::vector<ArchiveEntry>)

//----------------------------------------------------------------------------
class vtkKSDLCoreServicesTester : public QObject
{
  Q_OBJECT

private slots:
  // Qt Test finds these slots by name: initTestCase() runs once before the tests, cleanup() after
  // every test function and every data row, and a slot ending in _data supplies the rows of the
  // test with the same name.
  void initTestCase();
  void cleanup();

  // Message collection
  void messageOrderAndTypes();
  void messageSeparators();
  void messageAppendWithPrefix();
  void messageAllAsString();
  void messageDeepCopyAndClear();
  void messageCollectsVTKErrors();

  // Translation
  void translateWithoutTranslator();
  void translateWithTranslator();
  void translateFormat_data();
  void translateFormat();

  // Event broker
  void brokerObservationPriorities();
  void brokerAbortFlag();
  void brokerRemoveObservationsExactMatch();
  void brokerSubjectAndObserverDeletion();
  void brokerAsynchronousQueue();
  void brokerElapsedTimeAndScript();
  void brokerRequestModifiedOnMainThread();
  void brokerRequestModifiedFromWorkerThread();

  // Cache manager
  void cacheSentinel();
  void cacheSizesPruneAndClear();
  void cacheDeleteStaysInside();
  void cacheReferences_data();
  void cacheReferences();

  // Archives
  void zipRoundTrip();
  void zipSkipsLinks();
  void entryPathCheck_data();
  void entryPathCheck();
  void extractTarIntoWorkingFolder_data();
  void extractTarIntoWorkingFolder();
  void unzipRefusesHostileArchives_data();
  void unzipRefusesHostileArchives();
  void unzipRefusesDamagedArchives_data();
  void unzipRefusesDamagedArchives();
  void unzipRefusesLinkInDestination();

private:
  // One folder for the whole run, removed with the tester object. The tests that use it work in
  // subfolders with different names ("sentinel", "cache", "inside", "refs", "roundtrip" and
  // "links"), so their files do not meet.
  QTemporaryDir Temporary;
};

//----------------------------------------------------------------------------
void vtkKSDLCoreServicesTester::initTestCase()
{
  // When this check fails, Qt Test runs none of the test functions, so they may rely on the
  // folder.
  QVERIFY(this->Temporary.isValid());
  // Refusals are logged too; keep the test output readable.
  vtkObject::GlobalWarningDisplayOff();
}

//----------------------------------------------------------------------------
void vtkKSDLCoreServicesTester::cleanup()
{
  // The broker and the translation object are shared by the whole process, so what a test leaves
  // in them would reach the next one. This also runs when a failed check made the test return
  // early.
  vtkEventBroker* broker = vtkEventBroker::GetInstance();
  broker->RemoveAllObservations();
  broker->SetEventModeToSynchronous();
  broker->SetRequestModifiedCallback(nullptr);
  // Requests still queued are carried out last, after the observations and the callback are gone,
  // so emptying the queue calls neither of them.
  broker->ProcessRequests();
  vtkKSDLI18N::GetInstance()->SetTranslator(nullptr);
}

//----------------------------------------------------------------------------
void vtkKSDLCoreServicesTester::messageOrderAndTypes()
{
  vtkNew<vtkKSDLMessageCollection> messages;
  QCOMPARE(messages->GetNumberOfMessages(), 0);
  messages->AddError("first");
  messages->AddWarning("second");
  // A message added with an explicit event type counts like one from the matching helper, which
  // makes two errors: "first" and "third".
  messages->AddMessage(vtkCommand::ErrorEvent, "third");
  messages->AddInformation("fourth");
  QCOMPARE(messages->GetNumberOfMessages(), 4);
  QCOMPARE(messages->GetNumberOfMessagesOfType(vtkCommand::ErrorEvent), 2);
  QCOMPARE(messages->GetNumberOfMessagesOfType(vtkCommand::WarningEvent), 1);
  // AddInformation() files its text under MessageEvent.
  QCOMPARE(messages->GetNumberOfMessagesOfType(vtkCommand::MessageEvent), 1);
  QCOMPARE(messages->GetNthMessageText(0), std::string("first"));
  QCOMPARE(messages->GetNthMessageText(2), std::string("third"));
  QCOMPARE(messages->GetNthMessageType(1), static_cast<unsigned long>(vtkCommand::WarningEvent));
  QCOMPARE(messages->GetNthMessageType(3), static_cast<unsigned long>(vtkCommand::MessageEvent));
  // Out of range reads are neutral.
  QCOMPARE(messages->GetNthMessageText(4), std::string());
  QCOMPARE(messages->GetNthMessageType(-1), static_cast<unsigned long>(vtkCommand::NoEvent));
}

//----------------------------------------------------------------------------
void vtkKSDLCoreServicesTester::messageSeparators()
{
  vtkNew<vtkKSDLMessageCollection> messages;
  messages->AddSeparator(); // leading: no effect
  messages->AddError("a1");
  messages->AddError("a2");
  messages->AddSeparator();
  messages->AddSeparator(); // repeated: no empty group
  messages->AddWarning("b1");
  messages->AddSeparator(); // trailing: matters only when more follows
  QCOMPARE(messages->GetNumberOfMessages(), 3);
  // a1 and a2 form group 0 and b1 group 1. The leading and the doubled separator add nothing, and
  // the trailing one has no message after it yet, so the count is 2.
  QCOMPARE(messages->GetNumberOfGroups(), 2);
  QCOMPARE(messages->GetNthMessageGroup(0), 0);
  QCOMPARE(messages->GetNthMessageGroup(1), 0);
  QCOMPARE(messages->GetNthMessageGroup(2), 1);
  // This message gives the pending separator its effect: c1 opens group 2 and the count goes to 3.
  messages->AddError("c1");
  QCOMPARE(messages->GetNthMessageGroup(3), 2);
  QCOMPARE(messages->GetNumberOfGroups(), 3);
}

//----------------------------------------------------------------------------
void vtkKSDLCoreServicesTester::messageAppendWithPrefix()
{
  vtkNew<vtkKSDLMessageCollection> source;
  source->AddError("e1");
  source->AddSeparator();
  source->AddWarning("w1");

  vtkNew<vtkKSDLMessageCollection> target;
  target->AddWarning("own");
  target->AddMessages(source, "Loading a.nrrd - ");
  // A null source adds nothing, and its prefix does not show up either.
  target->AddMessages(nullptr, "ignored");
  QCOMPARE(target->GetNumberOfMessages(), 3);
  QCOMPARE(target->GetNthMessageText(0), std::string("own"));
  QCOMPARE(target->GetNthMessageText(1), std::string("Loading a.nrrd - e1"));
  QCOMPARE(target->GetNthMessageText(2), std::string("Loading a.nrrd - w1"));
  QCOMPARE(target->GetNthMessageType(1), static_cast<unsigned long>(vtkCommand::ErrorEvent));
  QCOMPARE(target->GetNthMessageType(2), static_cast<unsigned long>(vtkCommand::WarningEvent));
  // The source's group boundary comes along.
  QCOMPARE(target->GetNthMessageGroup(1), target->GetNthMessageGroup(0));
  // own and e1 share group 0, since nothing separated them; w1 follows the copied separator and
  // lands in group 1.
  QCOMPARE(target->GetNthMessageGroup(2), target->GetNthMessageGroup(1) + 1);
  // The source is unchanged.
  QCOMPARE(source->GetNumberOfMessages(), 2);
  // Appending to itself duplicates once.
  source->AddMessages(source, "again ");
  // Two messages plus two copies make 4. Adding while walking the same list must stop at the
  // original end; otherwise it would keep finding its own additions.
  QCOMPARE(source->GetNumberOfMessages(), 4);
  QCOMPARE(source->GetNthMessageText(3), std::string("again w1"));
}

//----------------------------------------------------------------------------
void vtkKSDLCoreServicesTester::messageAllAsString()
{
  vtkNew<vtkKSDLMessageCollection> messages;
  // Both start as true so that the call on the empty collection has to write false into them;
  // starting from false would prove nothing.
  bool error = true;
  bool warning = true;
  QCOMPARE(messages->GetAllMessagesAsString(&error, &warning), std::string());
  QVERIFY(!error);
  QVERIFY(!warning);

  messages->AddWarning("w");
  QCOMPARE(messages->GetAllMessagesAsString(&error, &warning), std::string("Warning: w"));
  QVERIFY(!error);
  QVERIFY(warning);

  messages->AddError("e");
  messages->AddSeparator();
  messages->AddInformation("i");
  // Messages are joined with one newline and groups with a blank line, and information has no
  // prefix: the separator between e and i gives the "\n\n".
  QCOMPARE(messages->GetAllMessagesAsString(&error, &warning), std::string("Warning: w\nError: e\n\ni"));
  QVERIFY(error);
  QVERIFY(warning);
  // Both flag pointers may be left out.
  QCOMPARE(messages->GetAllMessagesAsString(), std::string("Warning: w\nError: e\n\ni"));
}

//----------------------------------------------------------------------------
void vtkKSDLCoreServicesTester::messageDeepCopyAndClear()
{
  vtkNew<vtkKSDLMessageCollection> source;
  source->AddError("x");
  source->AddSeparator();
  vtkNew<vtkKSDLMessageCollection> copy;
  copy->AddWarning("old");
  // DeepCopy() replaces what the target held, so "old" is gone and one message remains.
  copy->DeepCopy(source);
  QCOMPARE(copy->GetNumberOfMessages(), 1);
  QCOMPARE(copy->GetNthMessageText(0), std::string("x"));
  copy->AddError("y"); // the separator was copied too
  QCOMPARE(copy->GetNthMessageGroup(1), 1);
  // y went to the copy alone; the two collections share no list.
  QCOMPARE(source->GetNumberOfMessages(), 1);

  const vtkMTimeType before = copy->GetMTime();
  copy->ClearMessages();
  QCOMPARE(copy->GetNumberOfMessages(), 0);
  QCOMPARE(copy->GetNumberOfGroups(), 0);
  QVERIFY(copy->GetMTime() > before);
  // Clearing also forgets the groups: the copy had reached group 1, and the first new message is
  // in group 0 again.
  copy->AddError("z");
  QCOMPARE(copy->GetNthMessageGroup(0), 0);
}

//----------------------------------------------------------------------------
void vtkKSDLCoreServicesTester::messageCollectsVTKErrors()
{
  // The VTK error macros do nothing while global warning display is off, and initTestCase() turned
  // it off, so it has to be on for the errors below to reach the collection.
  vtkObject::GlobalWarningDisplayOn();
  vtkNew<vtkKSDLMessageCollection> messages;
  {
    // The inner scope ends the life of reader while the collection is still there.
    vtkNew<vtkObject> reader;
    messages->SetObservedObject(reader);
    QCOMPARE(messages->GetObservedObject(), reader.GetPointer());
    vtkErrorWithObjectMacro(reader, "Could not open file a.nrrd");
    vtkWarningWithObjectMacro(reader, "Spacing missing, using 1");
    QCOMPARE(messages->GetNumberOfMessages(), 2);
    QCOMPARE(messages->GetNthMessageType(0), static_cast<unsigned long>(vtkCommand::ErrorEvent));
    // VTK's own event text also carries the file, line, class and address; the collected text is
    // the bare message.
    QCOMPARE(messages->GetNthMessageText(0), std::string("Could not open file a.nrrd"));
    QCOMPARE(messages->GetNthMessageType(1), static_cast<unsigned long>(vtkCommand::WarningEvent));
    QCOMPARE(messages->GetNthMessageText(1), std::string("Spacing missing, using 1"));

    // After this the next error has no one to collect it, so the count stays at 2.
    messages->SetObservedObject(nullptr);
    vtkErrorWithObjectMacro(reader, "not collected");
    QCOMPARE(messages->GetNumberOfMessages(), 2);
    // Observed again so that the object is deleted while it is being observed, which is the case
    // checked after the scope.
    messages->SetObservedObject(reader);
  }
  // The observed object went away: the collection lets go of it.
  QVERIFY(messages->GetObservedObject() == nullptr);
  vtkObject::GlobalWarningDisplayOff();
}

//----------------------------------------------------------------------------
void vtkKSDLCoreServicesTester::translateWithoutTranslator()
{
  vtkKSDLI18N::GetInstance()->SetTranslator(nullptr);
  QVERIFY(vtkKSDLI18N::GetInstance()->GetTranslator() == nullptr);
  QCOMPARE(vtkKSDLI18N::Translate("ctx", "Open file"), std::string("Open file"));
  // Without a translator the source text comes back, but %n is still replaced by the count.
  QCOMPARE(vtkKSDLI18N::Translate("ctx", "%n files", nullptr, 3), std::string("3 files"));
  // A negative count means there is none, so %n stays in the text.
  QCOMPARE(vtkKSDLI18N::Translate("ctx", "100%n", nullptr, -1), std::string("100%n"));
  QCOMPARE(vtkKSDLI18N::Translate("ctx", nullptr), std::string());
  QCOMPARE(vtkKSDLTr("ctx", "Save"), std::string("Save"));
  // The count goes in without a choice of plural form, hence "1 nodes".
  QCOMPARE(vtkKSDLTrN("ctx", "%n nodes", 1), std::string("1 nodes"));
}

//----------------------------------------------------------------------------
void vtkKSDLCoreServicesTester::translateWithTranslator()
{
  vtkNew<vtkMarkingTranslator> translator;
  vtkKSDLI18N::GetInstance()->SetTranslator(translator);
  QCOMPARE(vtkKSDLI18N::GetInstance()->GetTranslator(), translator.GetPointer());
  QCOMPARE(vtkKSDLI18N::Translate("vtkKSDLScene", "Open"), std::string("[vtkKSDLScene|] Open"));
  // The count 2 is passed but the text has no %n, so nothing is replaced.
  QCOMPARE(vtkKSDLI18N::Translate("c", "Open", "menu", 2), std::string("[c|menu] Open"));
  QCOMPARE(vtkKSDLI18N::Translate("c", "%n items", nullptr, 2), std::string("[c|] 2 items"));
  // Messages of the library go through it.
  vtkNew<vtkKSDLMessageCollection> messages;
  messages->AddError("e");
  // The mark shows that the collection asks for its "Error: " text with its class name as context.
  QCOMPARE(messages->GetAllMessagesAsString(), std::string("[vtkKSDLMessageCollection|] Error: e"));

  // The translator stays alive while installed, and is released on removal.
  const int references = translator->GetReferenceCount();
  vtkKSDLI18N::GetInstance()->SetTranslator(nullptr);
  QCOMPARE(translator->GetReferenceCount(), references - 1);
  QCOMPARE(vtkKSDLI18N::Translate("c", "Open"), std::string("Open"));

  // Translating from worker threads while the translator changes is safe.
  std::atomic<bool> stop(false);
  std::atomic<int> wrong(0);
  // The worker translates without pause while the main thread swaps translators. It must see
  // either plain "x" or a complete "[c|] x"; anything else is counted. The worker reports through
  // an atomic, and the check itself stays on the main thread.
  std::thread worker([&] {
    while (!stop)
    {
      const std::string text = vtkKSDLI18N::Translate("c", "x");
      if (text != "x" && text != "[c|] x")
      {
        ++wrong;
      }
    }
  });
  for (int i = 0; i < 2000; ++i)
  {
    // In odd passes other is installed and then goes out of scope at the end of the pass, so the
    // test no longer keeps it alive; the next pass replaces it, possibly in the middle of a
    // translation.
    vtkNew<vtkMarkingTranslator> other;
    // The last pass, i = 1999, is odd and leaves a translator installed; cleanup() removes it.
    vtkKSDLI18N::GetInstance()->SetTranslator(i % 2 ? other.GetPointer() : nullptr);
  }
  // The worker ends only through stop, so the flag has to be set before join(), and join() has to
  // come before reading the count.
  stop = true;
  worker.join();
  QCOMPARE(wrong.load(), 0);
}

//----------------------------------------------------------------------------
void vtkKSDLCoreServicesTester::translateFormat_data()
{
  QTest::addColumn<QString>("text");
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<QString>("expected");
  QTest::newRow("two") << "Copy %1 to %2" << QStringList{ "a", "b" } << "Copy a to b";
  QTest::newRow("reordered") << "%2 then %1" << QStringList{ "a", "b" } << "b then a";
  // Placeholders without a matching argument stay as they are: one argument is given, so %3
  // survives.
  QTest::newRow("missing argument") << "%1 and %3" << QStringList{ "a" } << "a and %3";
  // Replacement is done in one pass. %1 becomes the text "%2", and that inserted text is not
  // replaced in turn; otherwise the result would be "x x".
  QTest::newRow("not rescanned") << "%1 %2" << QStringList{ "%2", "x" } << "%2 x";
  // A % that is not followed by a digit is ordinary text.
  QTest::newRow("percent alone") << "100% %" << QStringList{ "a" } << "100% %";
}

//----------------------------------------------------------------------------
void vtkKSDLCoreServicesTester::translateFormat()
{
  QFETCH(QString, text);
  QFETCH(QStringList, arguments);
  QFETCH(QString, expected);
  std::vector<std::string> args;
  for (const QString& argument : arguments)
  {
    args.push_back(argument.toStdString());
  }
  QCOMPARE(QString::fromStdString(vtkKSDLI18N::Format(text.toStdString(), args)), expected);
}

//----------------------------------------------------------------------------
void vtkKSDLCoreServicesTester::brokerObservationPriorities()
{
  vtkEventBroker* broker = vtkEventBroker::GetInstance();
  QCOMPARE(broker, vtkEventBroker::GetInstance());
  vtkNew<vtkObject> subject;
  std::vector<std::string> order;
  // The four recorders all write to order, which is what shows the sequence across them.
  EventRecorder low{ {}, "low", false, &order };
  EventRecorder high{ {}, "high", false, &order };
  EventRecorder direct{ {}, "direct", false, &order };
  EventRecorder middle{ {}, "middle", false, &order };
  auto lowCommand = MakeCommand(&low);
  auto highCommand = MakeCommand(&high);
  auto directCommand = MakeCommand(&direct);
  auto middleCommand = MakeCommand(&middle);

  vtkObservation* lowObservation =
    broker->AddObservation(subject, vtkCommand::ModifiedEvent, nullptr, lowCommand, -10.0f);
  QVERIFY(lowObservation);
  broker->AddObservation(subject, vtkCommand::ModifiedEvent, nullptr, highCommand, 10.0f);
  // Added to the subject without the broker, in the middle of the broker's own additions and with
  // the same priority as middle.
  subject->AddObserver(vtkCommand::ModifiedEvent, directCommand, 0.0f);
  broker->AddObservation(subject, vtkCommand::ModifiedEvent, nullptr, middleCommand, 0.0f);
  QCOMPARE(broker->GetNumberOfObservations(), 3);
  // The same four values again give the same observation.
  QCOMPARE(broker->AddObservation(subject, vtkCommand::ModifiedEvent, nullptr, lowCommand, -10.0f), lowObservation);
  QCOMPARE(broker->GetNumberOfObservations(), 3);

  subject->Modified();
  // Priority 10 runs first and -10 last. direct and middle both have 0, so the one added first
  // comes first. Observations of the broker therefore mix with plain VTK observers as if they had
  // been added to the subject directly.
  QCOMPARE(order, (std::vector<std::string>{ "high", "direct", "middle", "low" }));
  QCOMPARE(lowObservation->GetSubject(), subject.GetPointer());
  QCOMPARE(lowObservation->GetEvent(), static_cast<unsigned long>(vtkCommand::ModifiedEvent));
  QCOMPARE(lowObservation->GetPriority(), -10.0f);
  QCOMPARE(lowObservation->GetCallbackCommand(), lowCommand.GetPointer());
  // Adding the observation a second time did not double the call: one Modified(), one invocation.
  QCOMPARE(lowObservation->GetInvocationCount(), 1ul);

  // Lists in the order the observations were made.
  QCOMPARE(broker->GetNthObservation(0), lowObservation);
  // Index 3 is one past the last of three observations.
  QVERIFY(broker->GetNthObservation(3) == nullptr);
  vtkEventBroker::ObservationVector all = broker->GetObservations(subject);
  QCOMPARE(static_cast<int>(all.size()), 3);
  QCOMPARE(all[0], lowObservation);
  // In this query event 0 and null pointers match anything, and the last argument caps the result:
  // two of three come back.
  QCOMPARE(static_cast<int>(broker->GetObservations(subject, 0, nullptr, nullptr, 2).size()), 2);
  QCOMPARE(static_cast<int>(broker->GetObservations(subject, vtkCommand::DeleteEvent).size()), 0);
  // A null subject matches any subject, so the command alone finds its single observation. Removal
  // treats a null observer differently, see brokerRemoveObservationsExactMatch().
  QCOMPARE(static_cast<int>(broker->GetObservations(nullptr, 0, nullptr, highCommand).size()), 1);

  // Invalid requests.
  QVERIFY(broker->AddObservation(nullptr, vtkCommand::ModifiedEvent, nullptr, lowCommand) == nullptr);
  QVERIFY(broker->AddObservation(subject, vtkCommand::ModifiedEvent, nullptr, nullptr) == nullptr);
}

//----------------------------------------------------------------------------
void vtkKSDLCoreServicesTester::brokerAbortFlag()
{
  vtkEventBroker* broker = vtkEventBroker::GetInstance();
  vtkNew<vtkObject> subject;
  EventRecorder first{ {}, "first" };
  EventRecorder second{ {}, "second" };
  auto aborting = MakeCommand(&first, true);
  auto other = MakeCommand(&second);
  // With priority 1 the aborting command runs ahead of the plain VTK observer with 0.
  broker->AddObservation(subject, vtkCommand::ModifiedEvent, nullptr, aborting, 1.0f);
  subject->AddObserver(vtkCommand::ModifiedEvent, other, 0.0f);
  subject->Modified();
  QCOMPARE(first.Calls.size(), std::size_t(1));
  // The abort raised inside the broker's observation also holds back an observer that was added
  // without the broker.
  QCOMPARE(second.Calls.size(), std::size_t(0));
  // The next event starts afresh.
  aborting->SetAbortFlagOnExecute(0);
  subject->Modified();
  // The aborting command runs again as well, but with its flag off the event now goes on to
  // second.
  QCOMPARE(second.Calls.size(), std::size_t(1));
}

//----------------------------------------------------------------------------
void vtkKSDLCoreServicesTester::brokerRemoveObservationsExactMatch()
{
  vtkEventBroker* broker = vtkEventBroker::GetInstance();
  vtkNew<vtkObject> subject;
  vtkNew<vtkObject> observer;
  EventRecorder a{ {}, "a" };
  EventRecorder b{ {}, "b" };
  auto commandA = MakeCommand(&a);
  auto commandB = MakeCommand(&b);
  // Three observations of one event: the second differs from the first in its command, the third
  // in its observer.
  broker->AddObservation(subject, vtkCommand::ModifiedEvent, nullptr, commandA);
  broker->AddObservation(subject, vtkCommand::ModifiedEvent, nullptr, commandB);
  broker->AddObservation(subject, vtkCommand::ModifiedEvent, observer, commandA);
  QCOMPARE(broker->GetNumberOfObservations(), 3);
  QVERIFY(broker->GetObservationExist(subject, vtkCommand::ModifiedEvent, nullptr, commandA));

  // A null observer matches only observations without one.
  broker->RemoveObservations(subject, vtkCommand::ModifiedEvent, nullptr, commandA);
  QCOMPARE(broker->GetNumberOfObservations(), 2);
  QVERIFY(!broker->GetObservationExist(subject, vtkCommand::ModifiedEvent, nullptr, commandA));
  QVERIFY(broker->GetObservationExist(subject, vtkCommand::ModifiedEvent, observer, commandA));
  subject->Modified();
  QCOMPARE(a.Calls.size(), std::size_t(1)); // through the observer's observation
  QCOMPARE(b.Calls.size(), std::size_t(1));

  // A different event matches nothing.
  broker->RemoveObservations(subject, vtkCommand::DeleteEvent, nullptr, commandB);
  QCOMPARE(broker->GetNumberOfObservations(), 2);

  // Takes away the observation with observer and commandA, leaving the one with commandB.
  broker->RemoveObservationsForObserver(observer);
  QCOMPARE(broker->GetNumberOfObservations(), 1);
  // With the subject alone given, whatever is left on it goes.
  broker->RemoveObservations(subject);
  QCOMPARE(broker->GetNumberOfObservations(), 0);
  subject->Modified();
  QCOMPARE(a.Calls.size(), std::size_t(1));
  QCOMPARE(b.Calls.size(), std::size_t(1));
  // No observer of the broker is left on the subject.
  QVERIFY(!subject->HasObserver(vtkCommand::ModifiedEvent));
  // DeleteEvent is checked too, although no observation here asked for it, because the broker
  // drops observations when a subject is deleted and needs a way to learn of that.
  QVERIFY(!subject->HasObserver(vtkCommand::DeleteEvent));
}

//----------------------------------------------------------------------------
void vtkKSDLCoreServicesTester::brokerSubjectAndObserverDeletion()
{
  vtkEventBroker* broker = vtkEventBroker::GetInstance();
  EventRecorder deleted{ {}, "deleted" };
  auto deleteCommand = MakeCommand(&deleted);
  // Made with New() so that Delete() further down drops the last reference at a chosen moment.
  vtkObject* subject = vtkObject::New();
  // The smart pointer keeps the observation alive after the broker has let go of it; without it
  // the checks on its subject and broker could read a deleted object.
  vtkSmartPointer<vtkObservation> observation =
    broker->AddObservation(subject, vtkCommand::DeleteEvent, nullptr, deleteCommand);
  EventRecorder modified{ {}, "modified" };
  auto modifiedCommand = MakeCommand(&modified);
  broker->AddObservation(subject, vtkCommand::ModifiedEvent, nullptr, modifiedCommand);
  QCOMPARE(broker->GetNumberOfObservations(), 2);
  subject->Delete();
  // The DeleteEvent observation still got its event, then all went.
  QCOMPARE(deleted.Calls.size(), std::size_t(1));
  // The observations may end only after DeleteEvent has been passed on, or the call counted above
  // would be lost.
  QCOMPARE(broker->GetNumberOfObservations(), 0);
  QVERIFY(observation->GetSubject() == nullptr);
  QVERIFY(observation->GetEventBroker() == nullptr);

  vtkNew<vtkObject> subject2;
  vtkObject* observer = vtkObject::New();
  // observer takes no part in the call, which goes to the command; it marks whose observation this
  // is. Its deletion ends the observation although the subject lives on.
  broker->AddObservation(subject2, vtkCommand::ModifiedEvent, observer, modifiedCommand);
  QCOMPARE(broker->GetNumberOfObservations(), 1);
  observer->Delete();
  QCOMPARE(broker->GetNumberOfObservations(), 0);
  subject2->Modified();
  // Zero covers both halves: the first subject was deleted without a Modified(), and subject2 had
  // lost its observation before its own.
  QCOMPARE(modified.Calls.size(), std::size_t(0));
}

//----------------------------------------------------------------------------
void vtkKSDLCoreServicesTester::brokerAsynchronousQueue()
{
  vtkEventBroker* broker = vtkEventBroker::GetInstance();
  vtkNew<vtkObject> subject;
  vtkNew<vtkObject> subject2;
  EventRecorder recorder{ {}, "r" };
  auto command = MakeCommand(&recorder);
  broker->AddObservation(subject, vtkCommand::ModifiedEvent, nullptr, command);
  vtkObservation* second = broker->AddObservation(subject2, vtkCommand::ModifiedEvent, nullptr, command);

  broker->SetEventModeToAsynchronous();
  QCOMPARE(broker->GetEventMode(), static_cast<int>(vtkEventBroker::Asynchronous));
  // Two events for the first observation and one for the second wait as two queue entries, not
  // three.
  subject->Modified();
  subject->Modified();
  subject2->Modified();
  QCOMPARE(recorder.Calls.size(), std::size_t(0));
  QCOMPARE(broker->GetEventQueueSize(), 2); // collapsed per observation
  // A removed observation leaves the queue.
  broker->RemoveObservation(second);
  QCOMPARE(broker->GetEventQueueSize(), 1);
  // The return value is the number of calls made: the two events of subject end in one call.
  QCOMPARE(broker->ProcessEventQueue(), 1);
  QCOMPARE(recorder.Calls.size(), std::size_t(1));
  QVERIFY(recorder.LastCallData == nullptr);
  QCOMPARE(broker->GetEventQueueSize(), 0);

  // Deletions are not deferred.
  EventRecorder deleted{ {}, "deleted" };
  auto deleteCommand = MakeCommand(&deleted);
  vtkObject* doomed = vtkObject::New();
  broker->AddObservation(doomed, vtkCommand::DeleteEvent, nullptr, deleteCommand);
  doomed->Delete();
  // Still in asynchronous mode: the delete callback has run by the time Delete() returns. A queued
  // call would come when the object no longer exists.
  QCOMPARE(deleted.Calls.size(), std::size_t(1));
  QCOMPARE(broker->GetEventQueueSize(), 0);

  broker->SetEventModeToSynchronous();
  int callData = 7;
  subject->InvokeEvent(vtkCommand::ModifiedEvent, &callData);
  // One call from the queue and one made at once give 2.
  QCOMPARE(recorder.Calls.size(), std::size_t(2));
  // In synchronous mode the caller's data pointer reaches the callback unchanged.
  QCOMPARE(recorder.LastCallData, static_cast<void*>(&callData));
}

//----------------------------------------------------------------------------
namespace
{
// A global, because the script handler is a plain function with no object to write to; the test
// clears it before use.
std::vector<std::string> ScriptsRun;
// Appends "+data" when client data arrived, so one string comparison covers both the script text
// and the handler's second argument.
void RunScript(const char* script, void* clientData)
{
  ScriptsRun.push_back(std::string(script) + (clientData ? "+data" : ""));
}

void SlowCallback(vtkObject*, unsigned long, void*, void*)
{
  // sleep_for() waits at least this long, and the checks ask for 15 ms, which leaves room for
  // clock differences.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
}
} // namespace

void vtkKSDLCoreServicesTester::brokerElapsedTimeAndScript()
{
  vtkEventBroker* broker = vtkEventBroker::GetInstance();
  vtkNew<vtkObject> subject;
  vtkNew<vtkCallbackCommand> slow;
  slow->SetCallback(&SlowCallback);
  vtkObservation* observation = broker->AddObservation(subject, vtkCommand::ModifiedEvent, nullptr, slow);
  observation->SetComment("slow one");
  subject->Modified();
  subject->Modified();
  QVERIFY(observation->GetElapsedTime() >= 0.015);
  // Elapsed time is that of the last call, the total that of both calls: with 20 ms each, about
  // 0.04 against 0.02 + 0.015.
  QVERIFY(observation->GetTotalElapsedTime() >= observation->GetElapsedTime() + 0.015);
  QCOMPARE(std::string(observation->GetComment()), std::string("slow one"));
  observation->SetTotalElapsedTime(0.0);
  observation->SetElapsedTime(0.0);
  QCOMPARE(observation->GetTotalElapsedTime(), 0.0);

  int token = 0;
  ScriptsRun.clear();
  // The handler gets the address of a local variable, so it has to be taken out again before the
  // function returns.
  broker->SetScriptHandler(&RunScript, &token);
  // The third argument is a string here, which selects the script form: the observation has a
  // script and no command.
  vtkObservation* script = broker->AddObservation(subject, vtkCommand::ModifiedEvent, "print('hi')");
  QVERIFY(script);
  QCOMPARE(std::string(script->GetScript()), std::string("print('hi')"));
  QVERIFY(script->GetCallbackCommand() == nullptr);
  // slow is still observed, so this event also sleeps once; ScriptsRun holds the one script call.
  subject->Modified();
  QCOMPARE(ScriptsRun, (std::vector<std::string>{ "print('hi')+data" }));
  broker->SetScriptHandler(nullptr, nullptr);
}

//----------------------------------------------------------------------------
namespace
{
struct RequestRecord
{
  // Atomic because the callback can run on a worker thread while the record belongs to the main
  // thread.
  std::atomic<int> Calls{ 0 };
  std::atomic<void*> CallData{ nullptr };
  std::atomic<unsigned long> Event{ 0 };
  // Not atomic: it is read only after the worker has been joined, which orders the write before
  // the read.
  std::thread::id Thread;
};

void RequestCallback(vtkObject*, unsigned long event, void* clientData, void* callData)
{
  RequestRecord* record = static_cast<RequestRecord*>(clientData);
  record->Thread = std::this_thread::get_id();
  record->CallData = callData;
  record->Event = event;
  ++record->Calls;
}
} // namespace

void vtkKSDLCoreServicesTester::brokerRequestModifiedOnMainThread()
{
  vtkEventBroker* broker = vtkEventBroker::GetInstance();
  // The test thread counts as the main thread for the broker, which the immediate path below
  // depends on.
  QVERIFY(broker->IsMainThread());
  RequestRecord record;
  vtkNew<vtkCallbackCommand> callback;
  callback->SetCallback(&RequestCallback);
  callback->SetClientData(&record);
  broker->SetRequestModifiedCallback(callback);
  QCOMPARE(broker->GetRequestModifiedCallback(), callback.GetPointer());

  vtkNew<vtkObject> object;
  EventRecorder modified{ {}, "m" };
  auto command = MakeCommand(&modified);
  object->AddObserver(vtkCommand::ModifiedEvent, command);
  broker->RequestModified(object);
  QCOMPARE(modified.Calls.size(), std::size_t(1)); // at once
  // The callback is for requests that have to wait; this one was carried out directly, so it is
  // not told.
  QCOMPARE(record.Calls.load(), 0);
  QCOMPARE(broker->GetNumberOfPendingRequests(), 0);
  broker->RequestModified(nullptr); // ignored
}

//----------------------------------------------------------------------------
void vtkKSDLCoreServicesTester::brokerRequestModifiedFromWorkerThread()
{
  vtkEventBroker* broker = vtkEventBroker::GetInstance();
  RequestRecord record;
  vtkNew<vtkCallbackCommand> callback;
  callback->SetCallback(&RequestCallback);
  callback->SetClientData(&record);
  broker->SetRequestModifiedCallback(callback);

  vtkNew<vtkObject> first;
  vtkNew<vtkObject> second;
  std::vector<std::string> order;
  EventRecorder firstModified{ {}, "first", false, &order };
  EventRecorder secondModified{ {}, "second", false, &order };
  auto firstCommand = MakeCommand(&firstModified);
  auto secondCommand = MakeCommand(&secondModified);
  first->AddObserver(vtkCommand::ModifiedEvent, firstCommand);
  second->AddObserver(vtkCommand::ModifiedEvent, secondCommand);
  // Taken before the requests, as the base for the reference checks while queued and after.
  const int firstReferences = first->GetReferenceCount();

  std::thread::id workerId;
  bool workerIsMain = true;
  // The worker uses local variables by reference, so it has to be joined before this function
  // returns.
  std::thread worker([&] {
    workerId = std::this_thread::get_id();
    workerIsMain = broker->IsMainThread();
    broker->RequestModified(first);
    broker->RequestModified(second);
    broker->RequestModified(first); // already queued
  });
  // Joining first means that the checks see the finished state and no value is read while it is
  // being written.
  worker.join();

  QVERIFY(!workerIsMain);
  // Nothing was modified on the worker thread; the callback was told thrice.
  QVERIFY(order.empty());
  QCOMPARE(record.Calls.load(), 3);
  // The third request was for first again, so that is the last object the callback saw.
  QCOMPARE(record.CallData.load(), static_cast<void*>(first.GetPointer()));
  QCOMPARE(record.Event.load(), static_cast<unsigned long>(vtkCommand::ModifiedEvent));
  QVERIFY(record.Thread == workerId);
  // Three requests, two entries: an object already queued is not entered again, and it is held by
  // one extra reference, not two.
  QCOMPARE(broker->GetNumberOfPendingRequests(), 2);
  QCOMPARE(first->GetReferenceCount(), firstReferences + 1); // kept alive while queued

  // Runs on the main thread and returns the number of objects modified. They come in the order in
  // which they were first requested.
  QCOMPARE(broker->ProcessRequests(), 2);
  QCOMPARE(order, (std::vector<std::string>{ "first", "second" }));
  QCOMPARE(broker->GetNumberOfPendingRequests(), 0);
  QCOMPARE(first->GetReferenceCount(), firstReferences);
  QCOMPARE(broker->ProcessRequests(), 0);

  // Without a callback the request still waits for ProcessRequests().
  broker->SetRequestModifiedCallback(nullptr);
  std::thread worker2([&] { broker->RequestModified(second); });
  worker2.join();
  QCOMPARE(broker->GetNumberOfPendingRequests(), 1);
  QCOMPARE(broker->ProcessRequests(), 1);
  // One from the first round and one from this.
  QCOMPARE(secondModified.Calls.size(), std::size_t(2));
}

//----------------------------------------------------------------------------
void vtkKSDLCoreServicesTester::cacheSentinel()
{
  const fs::path folder = fs::path(this->Temporary.path().toStdString()) / "sentinel";
  fs::create_directories(folder);
  vtkNew<vtkCacheManager> cache;
  // A new manager has no folder, so the calls that take no folder argument fail until one is set.
  QVERIFY(cache->GetRemoteCacheDirectory() == nullptr);
  QVERIFY(!cache->HasSentinelFile());
  QVERIFY(!cache->CreateSentinelFile()); // no folder yet
  QVERIFY(cache->IsDirectoryEmpty(folder.c_str()));
  QVERIFY(!cache->HasSentinelFileInDirectory(folder.c_str()));
  QVERIFY(cache->CreateSentinelFileInDirectory(folder.c_str()));
  QVERIFY(cache->HasSentinelFileInDirectory(folder.c_str()));
  QVERIFY(fs::is_regular_file(folder / vtkCacheManager::GetSentinelFileName()));
  // The marker file itself counts as content.
  QVERIFY(!cache->IsDirectoryEmpty(folder.c_str()));
  QVERIFY(cache->CreateSentinelFileInDirectory(folder.c_str())); // again: fine

  const vtkMTimeType before = cache->GetMTime();
  cache->SetRemoteCacheDirectory((folder.string() + "/").c_str());
  // The trailing slash is dropped, so the stored folder compares equal to the plain path.
  QCOMPARE(std::string(cache->GetRemoteCacheDirectory()), folder.string());
  QVERIFY(cache->GetMTime() > before);
  QVERIFY(cache->HasSentinelFile());

  // A missing folder is not created for the sentinel; the call fails.
  QVERIFY(!cache->CreateSentinelFileInDirectory((folder / "missing").c_str()));
  QVERIFY(!cache->HasSentinelFileInDirectory(nullptr));
  // A missing folder is reported as not empty, so true means that there is a folder with nothing
  // in it.
  QVERIFY(!cache->IsDirectoryEmpty((folder / "missing").c_str()));
}

//----------------------------------------------------------------------------
void vtkKSDLCoreServicesTester::cacheSizesPruneAndClear()
{
  const fs::path folder = fs::path(this->Temporary.path().toStdString()) / "cache";
  fs::create_directories(folder / "series");
  vtkNew<vtkCacheManager> cache;
  cache->SetRemoteCacheDirectory(folder.c_str());
  QVERIFY(cache->CreateSentinelFile());
  // The sizes add up to 600000 + 300000 + 2 x 100000 = 1100000 bytes. A megabyte counts as 1000000
  // here, so the cache reports 1.1.
  WriteFile(folder / "old.nrrd", std::string(600000, 'a'));
  WriteFile(folder / "new.nrrd", std::string(300000, 'b'));
  WriteFile(folder / "series" / "1.dcm", std::string(100000, 'c'));
  WriteFile(folder / "series" / "2.dcm", std::string(100000, 'd'));
  const auto now = fs::file_time_type::clock::now();
  // Times are set by hand after writing, as writing would set them to now. By age the order is
  // old.nrrd with 48 hours, the files of series with 24, then new.nrrd.
  fs::last_write_time(folder / "old.nrrd", now - std::chrono::hours(48));
  fs::last_write_time(folder / "series" / "1.dcm", now - std::chrono::hours(24));
  fs::last_write_time(folder / "series" / "2.dcm", now - std::chrono::hours(24));
  fs::last_write_time(folder / "new.nrrd", now);

  cache->SetRemoteCacheLimit(1);
  cache->UpdateCacheInformation();
  QCOMPARE(cache->GetCurrentCacheSize(), 1.1f);
  // Free space may go negative instead of stopping at zero: 1 - 1.1 = -0.1. The tolerance absorbs
  // float rounding.
  QVERIFY(qAbs(cache->GetFreeCacheSpaceRemaining() - (-0.1f)) < 1e-5);
  QVERIFY(cache->IsCacheFull());

  std::vector<vtkCacheManager::CacheEntry> entries = cache->GetCacheEntries();
  QCOMPARE(entries.size(), std::size_t(3)); // sentinel not listed
  // Looked up by name, so the checks do not depend on the order of the entries.
  std::map<std::string, vtkCacheManager::CacheEntry> byName;
  for (const auto& entry : entries)
  {
    byName[fs::path(entry.Path).filename().string()] = entry;
  }
  QVERIFY(byName.count("series"));
  QVERIFY(byName["series"].IsFolder);
  // A top-level folder is one entry, with the files in it counted and their sizes added: 2 files,
  // 200000 bytes.
  QCOMPARE(byName["series"].FileCount, 2);
  QCOMPARE(byName["series"].Size, std::uint64_t(200000));
  QCOMPARE(byName["old.nrrd"].Size, std::uint64_t(600000));
  QVERIFY(!byName["old.nrrd"].IsFolder);
  QVERIFY(byName["new.nrrd"].ModifiedTime > byName["old.nrrd"].ModifiedTime);
  // Only the oldest entry has to go to get within 1 MB.
  QVERIFY(byName["old.nrrd"].Highlight);
  // Without old.nrrd 500000 bytes remain, already under 1000000, so the next oldest may stay.
  QVERIFY(!byName["series"].Highlight);
  QVERIFY(!byName["new.nrrd"].Highlight);

  QVERIFY(cache->PruneCache());
  QVERIFY(!fs::exists(folder / "old.nrrd"));
  QVERIFY(fs::exists(folder / "new.nrrd"));
  QVERIFY(fs::exists(folder / "series" / "1.dcm"));
  QCOMPARE(cache->GetCurrentCacheSize(), 0.5f);
  // With 0.5 MB of 1 MB used, the cache may still be reported full when a free buffer is set
  // aside, so that case is allowed.
  QVERIFY(!cache->IsCacheFull() || cache->GetRemoteCacheFreeBufferSize() > 0);

  cache->SetEnableForceRedownload(1);
  QCOMPARE(cache->GetEnableForceRedownload(), 1);

  const vtkMTimeType before = cache->GetMTime();
  QVERIFY(cache->ClearCache());
  QVERIFY(cache->GetMTime() > before);
  // Clearing spares the sentinel and nothing else.
  QCOMPARE(Tree(folder), QStringList{ QString(vtkCacheManager::GetSentinelFileName()) });
  cache->UpdateCacheInformation();
  QCOMPARE(cache->GetCurrentCacheSize(), 0.0f);
  QCOMPARE(cache->GetFreeCacheSpaceRemaining(), 1.0f);
}

//----------------------------------------------------------------------------
void vtkKSDLCoreServicesTester::cacheDeleteStaysInside()
{
  const fs::path base = fs::path(this->Temporary.path().toStdString()) / "inside";
  const fs::path folder = base / "cache";
  const fs::path outside = base / "outside";
  fs::create_directories(folder);
  fs::create_directories(outside);
  WriteFile(outside / "precious.txt", "keep");
  WriteFile(folder / "a.txt", "a");
  // A link inside the cache that leads out of it, for the paths below that look as if they were
  // inside.
  fs::create_directory_symlink(outside, folder / "link");
  vtkNew<vtkCacheManager> cache;
  cache->SetRemoteCacheDirectory(folder.c_str());
  cache->CreateSentinelFile();

  // The path starts with the cache folder, but ".." takes it to the neighbour folder, so comparing
  // the beginning of the text is not enough.
  QVERIFY(!cache->DeleteFromCache((folder / ".." / "outside" / "precious.txt").c_str()));
  // Here no part is ".."; only resolving the link shows that the file is outside.
  QVERIFY(!cache->DeleteFromCache((folder / "link" / "precious.txt").c_str()));
  QVERIFY(!cache->DeleteFromCache((outside / "precious.txt").c_str()));
  // The cache folder itself is refused, also when it is written with a final "." as in the next
  // check.
  QVERIFY(!cache->DeleteFromCache(folder.c_str()));
  QVERIFY(!cache->DeleteFromCache((folder / ".").c_str()));
  QVERIFY(!cache->DeleteFromCache((folder / vtkCacheManager::GetSentinelFileName()).c_str()));
  QVERIFY(!cache->DeleteFromCache(nullptr));
  QVERIFY(fs::exists(outside / "precious.txt"));
  QVERIFY(cache->HasSentinelFile());

  QVERIFY(cache->DeleteFromCache((folder / "a.txt").c_str()));
  QVERIFY(!fs::exists(folder / "a.txt"));
  // Deleting the link removes the link only.
  QVERIFY(cache->DeleteFromCache((folder / "link").c_str()));
  // symlink_status() looks at the link itself; a plain exists() would follow it and report on the
  // target.
  QVERIFY(!fs::exists(fs::symlink_status(folder / "link")));
  QVERIFY(fs::exists(outside / "precious.txt"));

  // Clearing never follows a link out of the cache either.
  fs::create_directory_symlink(outside, folder / "link2");
  QVERIFY(cache->ClearCache());
  QVERIFY(fs::exists(outside / "precious.txt"));
  QVERIFY(cache->HasSentinelFile());
}

//----------------------------------------------------------------------------
void vtkKSDLCoreServicesTester::cacheReferences_data()
{
  QTest::addColumn<QString>("uri");
  QTest::addColumn<bool>("remote");
  // Empty for local references, which have no name in the cache.
  QTest::addColumn<QString>("cacheName");
  QTest::newRow("http") << "http://example.org/data/brain.nrrd" << true << "brain.nrrd";
  // The scheme is matched without regard to case, and the query and fragment are cut off before
  // the name is taken.
  QTest::newRow("https query") << "HTTPS://h/x/t1.nii.gz?token=1#frag" << true << "t1.nii.gz";
  // The last part is "..%2F..%2Fetc". The % signs become _, giving ".._2F.._2Fetc", and a "_" in
  // front keeps the name from starting with a dot.
  QTest::newRow("traversal") << "http://h/a/..%2F..%2Fetc" << true << "_.._2F.._2Fetc";
  QTest::newRow("dotdot") << "http://h/a/.." << true << "_..";
  // With no file name in the path the host name is used.
  QTest::newRow("host only") << "http://host.org/" << true << "host.org";
  QTest::newRow("file uri") << "file:///tmp/a.nrrd" << false << "";
  QTest::newRow("plain path") << "/tmp/a.nrrd" << false << "";
  // A drive letter followed by a colon must not be taken for a scheme.
  QTest::newRow("windows path") << "C:/data/a.nrrd" << false << "";
}

//----------------------------------------------------------------------------
void vtkKSDLCoreServicesTester::cacheReferences()
{
  QFETCH(QString, uri);
  QFETCH(bool, remote);
  QFETCH(QString, cacheName);
  const std::string text = uri.toStdString();
  QCOMPARE(vtkCacheManager::IsRemoteReference(text.c_str()), remote);
  // Checked against the negation: a row is either remote or local, not both or neither.
  QCOMPARE(vtkCacheManager::IsLocalReference(text.c_str()), !remote);

  const fs::path folder = fs::path(this->Temporary.path().toStdString()) / "refs";
  fs::create_directories(folder);
  vtkNew<vtkCacheManager> cache;
  cache->SetRemoteCacheDirectory(folder.c_str());
  const std::string cached = cache->GetFilenameFromURI(text.c_str());
  if (cacheName.isEmpty())
  {
    QCOMPARE(cached, std::string());
    QVERIFY(!cache->CachedFileCheck(text.c_str()));
    return;
  }
  const std::string expectedName = cacheName.toStdString();
  // The parent must be the cache folder itself, so the name has brought no subfolder or ".." with
  // it.
  QCOMPARE(fs::path(cached).parent_path(), folder);
  QCOMPARE(fs::path(cached).filename().string(), expectedName);
  QVERIFY(!cache->CachedFileCheck(text.c_str()));
  WriteFile(cached, "x");
  // The check goes by the existence of the file under that name: false before it is written, true
  // after.
  QVERIFY(cache->CachedFileCheck(text.c_str()));
  // The rows share the folder, so the file is removed before the next one runs.
  fs::remove(cached);
}

//----------------------------------------------------------------------------
void vtkKSDLCoreServicesTester::zipRoundTrip()
{
  const fs::path base = fs::path(this->Temporary.path().toStdString()) / "roundtrip";
  const fs::path scene = base / "MyScene";
  fs::create_directories(scene / "Data" / "Nested");
  // An empty folder is implied by no file path, so it survives only when folders are stored as
  // entries of their own.
  fs::create_directories(scene / "Empty");
  // 7919 is odd, so the first 256 bytes already run through all byte values; the largest product,
  // 199999 x 7919, still fits in a 32-bit int. The zeros added afterwards would expose text
  // handling that stops at a NUL.
  std::string binary;
  for (int i = 0; i < 200000; ++i)
  {
    binary += static_cast<char>((i * 7919) % 256);
  }
  binary += std::string(1000, '\0');
  WriteFile(scene / "MyScene.ksdl", "<KSDL version=\"1\"/>\n");
  WriteFile(scene / "Data" / "volume.raw", binary);
  // A name outside ASCII, to check that names are stored in a form that reads back as UTF-8.
  WriteFile(scene / "Data" / "données-ü-体.txt", "unicode name");
  WriteFile(scene / "Data" / "Nested" / "empty.txt", "");

  vtkNew<vtkKSDLMessageCollection> messages;
  const std::string zipFile = (base / "bundle.ksb").string();
  QVERIFY(vtkKSDLArchive::Zip(zipFile, scene.string(), messages));
  QCOMPARE(messages->GetNumberOfMessages(), 0);
  QVERIFY(fs::file_size(zipFile) > 0);
  // Nothing is left beside the archive.
  for (const fs::directory_entry& entry : fs::directory_iterator(base))
  {
    // A name with a leading dot would be a hidden working file left behind.
    QVERIFY2(entry.path().filename().string()[0] != '.', entry.path().c_str());
  }

  // Entries are "MyScene/..." relative to the folder's parent.
  {
    // Read with libarchive itself, so the names are seen as stored and not as vtkKSDLArchive would
    // report them.
    struct archive* a = archive_read_new();
    archive_read_support_format_zip(a);
    QCOMPARE(archive_read_open_filename(a, zipFile.c_str(), 10240), ARCHIVE_OK);
    struct archive_entry* e = nullptr;
    QStringList names;
    // Read the names as UTF-8 whatever the test's locale is.
    locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    locale_t previous = utf8 ? uselocale(utf8) : nullptr;
    // The entry belongs to the reader and is reused for the next header, so the name is copied out
    // at once.
    while (archive_read_next_header(a, &e) == ARCHIVE_OK)
    {
      names << QString::fromUtf8(archive_entry_pathname_utf8(e));
    }
    if (utf8)
    {
      // The old locale has to be back in place before the new one is freed, as a locale in use
      // must not be freed.
      uselocale(previous);
      freelocale(utf8);
    }
    archive_read_free(a);
    QVERIFY(names.contains("MyScene/"));
    QVERIFY(names.contains("MyScene/Empty/"));
    QVERIFY(names.contains("MyScene/Data/volume.raw"));
    QVERIFY(names.contains(QString::fromUtf8("MyScene/Data/données-ü-体.txt")));
    for (const QString& name : names)
    {
      QVERIFY2(name.startsWith("MyScene/"), qPrintable(name));
    }
  }

  // Listed: the regular files, in archive order as they are extracted,
  // nothing written.
  std::vector<std::string> listed;
  const QStringList beforeListing = Tree(base);
  QVERIFY(vtkKSDLArchive::ListArchive(zipFile, listed, messages));
  QCOMPARE(Tree(base), beforeListing);
  // MyScene.ksdl, volume.raw, the file with the non-ASCII name and empty.txt; folders are not
  // listed.
  QCOMPARE(listed.size(), std::size_t(4));

  const fs::path destination = base / "out" / "deeper";
  std::vector<std::string> extracted;
  // Neither "out" nor "deeper" exists yet; extraction creates them.
  QVERIFY(vtkKSDLArchive::Unzip(zipFile, destination.string(), messages, &extracted));
  for (size_t i = 0; i < listed.size(); ++i)
  {
    // Listing gives the path inside the archive and extraction the full path on disk, so one has
    // to end with the other, at the same index.
    QVERIFY2(QString::fromStdString(extracted[i]).endsWith("/" + QString::fromStdString(listed[i])),
      extracted[i].c_str());
  }
  QCOMPARE(messages->GetNumberOfMessages(), 0);
  // The trees include the folder Empty, and comparing them also catches extra files.
  QCOMPARE(Tree(destination / "MyScene"), Tree(scene));
  QCOMPARE(ReadFile(destination / "MyScene" / "Data" / "volume.raw"), binary);
  QCOMPARE(ReadFile(destination / "MyScene" / "Data" / "données-ü-体.txt"), std::string("unicode name"));
  QVERIFY(fs::is_directory(destination / "MyScene" / "Empty"));
  QCOMPARE(extracted.size(), std::size_t(4));
  for (const std::string& file : extracted)
  {
    QVERIFY2(fs::is_regular_file(file), file.c_str());
    QVERIFY(fs::path(file).is_absolute());
  }

  // A second extraction over the first replaces the files.
  WriteFile(destination / "MyScene" / "MyScene.ksdl", "changed");
  QVERIFY(vtkKSDLArchive::Unzip(zipFile, destination.string(), nullptr));
  QCOMPARE(ReadFile(destination / "MyScene" / "MyScene.ksdl"), std::string("<KSDL version=\"1\"/>\n"));

  // Zipping into the folder itself leaves the archive out of the archive.
  const std::string inside = (scene / "self.zip").string();
  // The trailing slash must not change the entry names, which still begin with "MyScene/".
  QVERIFY(vtkKSDLArchive::Zip(inside, (scene.string() + "/"), nullptr));
  const fs::path selfOut = base / "self";
  QVERIFY(vtkKSDLArchive::Unzip(inside, selfOut.string(), nullptr));
  QVERIFY(!fs::exists(selfOut / "MyScene" / "self.zip"));
  QVERIFY(fs::exists(selfOut / "MyScene" / "MyScene.ksdl"));
  fs::remove(inside);

  // Bad arguments.
  QVERIFY(!vtkKSDLArchive::Zip((base / "x.zip").string(), (base / "missing").string(), messages));
  // The collection was still empty up to here, so the two failures count 1 and then 2.
  QCOMPARE(messages->GetNumberOfMessagesOfType(vtkCommand::ErrorEvent), 1);
  QVERIFY(!fs::exists(base / "x.zip"));
  QVERIFY(!vtkKSDLArchive::Unzip((base / "missing.zip").string(), (base / "o").string(), messages));
  QCOMPARE(messages->GetNumberOfMessagesOfType(vtkCommand::ErrorEvent), 2);
  // The failed extraction has not even made the destination folder.
  QVERIFY(!fs::exists(base / "o"));
}

//----------------------------------------------------------------------------
void vtkKSDLCoreServicesTester::zipSkipsLinks()
{
  const fs::path base = fs::path(this->Temporary.path().toStdString()) / "links";
  fs::create_directories(base / "Scene");
  WriteFile(base / "secret.txt", "secret");
  WriteFile(base / "Scene" / "a.txt", "a");
  // Points outside the folder to be zipped; following it would put the content of secret.txt into
  // the archive.
  fs::create_symlink(base / "secret.txt", base / "Scene" / "link.txt");
  vtkNew<vtkKSDLMessageCollection> messages;
  QVERIFY(vtkKSDLArchive::Zip((base / "s.zip").string(), (base / "Scene").string(), messages));
  // A skipped link does not make zipping fail; it leaves one warning that names the link.
  QCOMPARE(messages->GetNumberOfMessagesOfType(vtkCommand::WarningEvent), 1);
  QVERIFY(MessagesContain(messages, "link.txt"));
  QVERIFY(vtkKSDLArchive::Unzip((base / "s.zip").string(), (base / "out").string(), nullptr));
  QCOMPARE(Tree(base / "out"), (QStringList{ "Scene/", "Scene/a.txt" }));
}

//----------------------------------------------------------------------------
void vtkKSDLCoreServicesTester::entryPathCheck_data()
{
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("relative");
  // Needed next to the relative path, because "./" gives an empty path too without being refused.
  QTest::addColumn<bool>("refused");
  QTest::newRow("plain") << "a/b.txt"
                         << "a/b.txt" << false;
  QTest::newRow("dot parts") << "./a/./b/"
                             << "a/b" << false;
  QTest::newRow("double slash") << "a//b"
                                << "a/b" << false;
  // Dots matter only when they are a whole part of the path; inside a name they are kept.
  QTest::newRow("dots in names") << "a/..b/c..d"
                                 << "a/..b/c..d" << false;
  QTest::newRow("root itself") << "./"
                               << "" << false;
  QTest::newRow("parent") << "../x"
                          << "" << true;
  QTest::newRow("inner parent") << "a/../../x"
                                << "" << true;
  // Refused although a/../b would end up inside: a part ".." is enough.
  QTest::newRow("parent inside") << "a/../b"
                                 << "" << true;
  QTest::newRow("absolute") << "/etc/x"
                            << "" << true;
  QTest::newRow("drive") << "C:/x"
                         << "" << true;
  // No slash follows the colon, yet the drive letter alone is enough.
  QTest::newRow("drive relative") << "c:x"
                                  << "" << true;
  // The name is a\..\x once the escapes are resolved, with backslashes as the separators.
  QTest::newRow("backslash") << "a\\..\\x"
                             << "" << true;
  QTest::newRow("empty") << ""
                         << "" << true;
}

//----------------------------------------------------------------------------
void vtkKSDLCoreServicesTester::entryPathCheck()
{
  QFETCH(QString, name);
  QFETCH(QString, relative);
  QFETCH(bool, refused);
  // A refusal shows in reason, not in the returned path; it starts empty and must stay so for
  // accepted names.
  std::string reason;
  QCOMPARE(QString::fromStdString(vtkKSDLArchive::CheckEntryPath(name.toStdString(), reason)), relative);
  QCOMPARE(!reason.empty(), refused);
}

//----------------------------------------------------------------------------
void vtkKSDLCoreServicesTester::unzipRefusesHostileArchives_data()
{
  QTest::addColumn<std::vector<ArchiveEntry>>("entries");
  QTest::addColumn<bool>("tar");
  QTest::addColumn<QString>("expectedInMessage");
  // An ordinary entry ahead of the refused one: if entries were checked and written one by one,
  // this file would already be on disk when the refusal comes.
  const ArchiveEntry good{ "ok/file.txt", 'f', "good" };
  QTest::newRow("parent") << std::vector<ArchiveEntry>{ good, { "../x", 'f', "evil" } } << false << "../x";
  QTest::newRow("inner parent") << std::vector<ArchiveEntry>{ good, { "a/../../x", 'f', "evil" } } << false
                                << "a/../../x";
  QTest::newRow("absolute") << std::vector<ArchiveEntry>{ good, { "/etc/x", 'f', "evil" } } << false << "/etc/x";
  QTest::newRow("drive letter") << std::vector<ArchiveEntry>{ good, { "C:/x", 'f', "evil" } } << false << "C:/x";
  // libarchive reads Windows separators as "/", so this is a ".." entry.
  QTest::newRow("backslash") << std::vector<ArchiveEntry>{ good, { "ok\\..\\..\\x", 'f', "evil" } } << false << "..";
  QTest::newRow("symlink") << std::vector<ArchiveEntry>{ good, { "ok/link", 'l', "", "/etc/passwd" } } << false
                           << "symbolic link";
  // The second entry has an ordinary name by itself and would leave the folder only by way of the
  // link before it.
  QTest::newRow("symlink then write through it") << std::vector<ArchiveEntry>{ { "ok/link", 'l', "", ".." },
    { "ok/link/x", 'f', "evil" } } << false << "symbolic link";
  // true selects tar for this and the next two rows, whose entry types the zip writer does not
  // cover.
  QTest::newRow("hard link") << std::vector<ArchiveEntry>{ good, { "ok/hard", 'h', "", "/etc/passwd" } } << true
                             << "hard link";
  QTest::newRow("device") << std::vector<ArchiveEntry>{ good, { "ok/dev", 'c' } } << true << "device";
  QTest::newRow("fifo") << std::vector<ArchiveEntry>{ good, { "ok/fifo", 'p' } } << true << "FIFO";
  QTest::newRow("tar parent") << std::vector<ArchiveEntry>{ good, { "../x", 'f', "evil" } } << true << "../x";
  // ok comes first as a file and would then have to be a folder for ok/x.
  QTest::newRow("file used as folder") << std::vector<ArchiveEntry>{ { "ok", 'f', "a" }, { "ok/x", 'f', "b" } } << false
                                       << "cannot be a folder";
  QTest::newRow("same path twice") << std::vector<ArchiveEntry>{ { "ok/x", 'f', "a" }, { "ok/x", 'f', "b" } } << false
                                   << "more than once";
}

//----------------------------------------------------------------------------
void vtkKSDLCoreServicesTester::unzipRefusesHostileArchives()
{
  QFETCH(std::vector<ArchiveEntry>, entries);
  QFETCH(bool, tar);
  QFETCH(QString, expectedInMessage);
  // Noted beforehand, so the later check is for a change and does not assume that the file is
  // absent.
  const bool etcExisted = fs::exists("/etc/x");

  QTemporaryDir sandbox;
  const fs::path base = fs::path(sandbox.path().toStdString());
  const fs::path archive = base / "hostile.zip";
  QVERIFY(WriteArchive(archive.string(), entries, tar));
  // The destination lies three levels down and none of them exists. From there "../x" would come
  // out as a/b/x, still inside the sandbox, where comparing the trees would show it.
  const fs::path destination = base / "a" / "b" / "dest";
  const QStringList before = Tree(base);

  vtkNew<vtkKSDLMessageCollection> messages;
  // Listing refuses it for the same reason.
  std::vector<std::string> listed{ "stale" };
  QVERIFY(!vtkKSDLArchive::ListArchive(archive.string(), listed, messages));
  // The old content must be gone after a failure, or a caller could take it for a result.
  QVERIFY(listed.empty());
  QVERIFY2(MessagesContain(messages, expectedInMessage.toStdString()), messages->GetAllMessagesAsString().c_str());
  // Emptied so that the checks below see only what Unzip() reports.
  messages->ClearMessages();
  std::vector<std::string> extracted{ "stale" };
  QVERIFY(!vtkKSDLArchive::Unzip(archive.string(), destination.string(), messages, &extracted));
  QVERIFY(extracted.empty());
  // At least two, since the reason and the note that nothing was extracted are both expected.
  QVERIFY(messages->GetNumberOfMessagesOfType(vtkCommand::ErrorEvent) >= 2);
  QVERIFY2(MessagesContain(messages, expectedInMessage.toStdString()), messages->GetAllMessagesAsString().c_str());
  QVERIFY(MessagesContain(messages, "Nothing was extracted"));
  // Nothing written anywhere: not the destination, not next to it.
  QCOMPARE(Tree(base), before);
  QVERIFY(!fs::exists(destination));
  QCOMPARE(fs::exists("/etc/x"), etcExisted);
}

//----------------------------------------------------------------------------
void vtkKSDLCoreServicesTester::extractTarIntoWorkingFolder_data()
{
  // Without extract the archive is only listed. Listing refuses the same entry as extracting does,
  // which the last row covers.
  QTest::addColumn<bool>("extract");
  QTest::addColumn<bool>("verbose");
  QTest::addColumn<bool>("hostile");
  QTest::newRow("extract") << true << false << false;
  QTest::newRow("extract verbose") << true << true << false;
  QTest::newRow("list verbose") << false << true << false;
  QTest::newRow("hostile extract") << true << true << true;
  QTest::newRow("hostile list") << false << false << true;
}

//----------------------------------------------------------------------------
void vtkKSDLCoreServicesTester::extractTarIntoWorkingFolder()
{
  QFETCH(bool, extract);
  QFETCH(bool, verbose);
  QFETCH(bool, hostile);
  QTemporaryDir sandbox;
  const fs::path base = fs::path(sandbox.path().toStdString());
  const fs::path archive = base / "Ext.tar";
  std::vector<ArchiveEntry> entries{ { "Ext/", 'd' }, { "Ext/a.txt", 'f', "alpha" }, { "Ext/sub/", 'd' },
    { "Ext/sub/b.txt", 'f', "beta" } };
  if (hostile)
  {
    // Put last, after four ordinary entries, so that the checks show whether any of them was
    // written before the refusal.
    entries.push_back({ "../escaped.txt", 'f', "evil" });
  }
  QVERIFY(WriteArchive(archive.string(), entries, true));
  const fs::path work = base / "work";
  fs::create_directories(work);
  // ExtractTar() takes no destination and writes to the working folder, which belongs to the whole
  // process.
  const QString previous = QDir::currentPath();
  QVERIFY(QDir::setCurrent(QString::fromStdString(work.string())));
  vtkNew<vtkKSDLMessageCollection> messages;
  std::vector<std::string> listed{ "stale" };
  // The result is kept and checked later: a failing check returns at once and would leave the
  // process in the wrong folder.
  const bool done = vtkKSDLArchive::ExtractTar(archive.string(), verbose, extract, listed, messages);
  QDir::setCurrent(previous);

  QCOMPARE(done, !hostile);
  if (hostile)
  {
    QVERIFY(listed.empty());
    QVERIFY(MessagesContain(messages, "../escaped.txt"));
    QVERIFY(fs::is_empty(work));
    QVERIFY(!fs::exists(base / "escaped.txt"));
    return;
  }
  // Files only; the two folder entries are not reported.
  QCOMPARE(listed, (std::vector<std::string>{ "Ext/a.txt", "Ext/sub/b.txt" }));
  // The same comparison serves both modes: the file exists after extracting and is absent after
  // listing.
  QCOMPARE(fs::exists(work / "Ext" / "sub" / "b.txt"), extract);
  if (extract)
  {
    std::ifstream in((work / "Ext" / "a.txt").string());
    std::string content;
    std::getline(in, content);
    QCOMPARE(content, std::string("alpha"));
  }
  // Verbose: every entry is told, nothing else.
  QCOMPARE(messages->GetNumberOfMessages(), verbose ? 2 : 0);
  // Two messages for four entries: the files are named, the folders Ext/ and Ext/sub/ are not.
  if (verbose)
  {
    QCOMPARE(messages->GetNthMessageText(1), std::string("Ext/sub/b.txt"));
  }
}

//----------------------------------------------------------------------------
void vtkKSDLCoreServicesTester::unzipRefusesDamagedArchives_data()
{
  // The value selects the branch in the test below. A value without a branch ends in the last else
  // and is tested as an empty file, so a new row needs a branch of its own.
  QTest::addColumn<QString>("damage");
  QTest::newRow("truncated") << "truncated";
  QTest::newRow("truncated header") << "truncated header";
  QTest::newRow("bit-flipped header") << "bit-flipped header";
  QTest::newRow("bit-flipped data") << "bit-flipped data";
  QTest::newRow("bit-flipped central directory") << "bit-flipped central directory";
  QTest::newRow("absurd size") << "absurd size";
  QTest::newRow("not an archive") << "not an archive";
  QTest::newRow("empty file") << "empty file";
}

//----------------------------------------------------------------------------
void vtkKSDLCoreServicesTester::unzipRefusesDamagedArchives()
{
  QFETCH(QString, damage);
  QTemporaryDir sandbox;
  const fs::path base = fs::path(sandbox.path().toStdString());
  const fs::path archive = base / "damaged.zip";
  std::string payload;
  // 50000 bytes of varied content, so that big.raw is long enough to be cut or changed in the
  // middle.
  for (int i = 0; i < 50000; ++i)
  {
    payload += static_cast<char>((i * 31 + i / 7) % 251);
  }
  QVERIFY(WriteArchive(archive.string(),
    { { "Scene/", 'd' }, { "Scene/first.txt", 'f', "first file" }, { "Scene/big.raw", 'f', payload } }));
  std::string bytes = ReadFile(archive);
  // In a zip file PK\x03\x04 opens a local file header and PK\x01\x02 a record of the central
  // directory near the end. The search starts at 4 to pass the header of "Scene/", so this is the
  // header of first.txt.
  const std::string::size_type secondHeader = bytes.find(std::string("PK\x03\x04", 4), 4);
  const std::string::size_type central = bytes.find(std::string("PK\x01\x02", 4));
  // Checked before use, because npos would make the offsets below meaningless.
  QVERIFY(secondHeader != std::string::npos && central != std::string::npos);
  if (damage == "truncated")
  {
    // Cutting off the second half takes the central directory with it.
    bytes.resize(bytes.size() / 2);
  }
  else if (damage == "truncated header")
  {
    // A local header has a fixed part of 30 bytes; this leaves 10 of them.
    bytes.resize(secondHeader + 10);
  }
  else if (damage == "bit-flipped header")
  {
    // Turns the K of the signature, 0x4B, into J, 0x4A.
    bytes[secondHeader + 1] ^= 0x01;
  }
  else if (damage == "bit-flipped data")
  {
    // 1050 bytes on is far beyond the 10 bytes of first.txt, so the changed bit lies in the entry
    // of big.raw.
    bytes[secondHeader + 30 + 20 + 1000] ^= 0x10;
  }
  else if (damage == "bit-flipped central directory")
  {
    // Turns the P of the first central record, 0x50, into 0x10.
    bytes[central] ^= 0x40;
  }
  else if (damage == "absurd size")
  {
    // The first file claims 4 GB unpacked, in both of its headers.
    const std::string::size_type firstHeader = bytes.find(std::string("PK\x03\x04", 4), 0);
    // firstHeader is 0, the folder Scene/, so this search and the next one both pass the folder
    // and find the records of first.txt.
    const std::string::size_type firstFile = bytes.find(std::string("PK\x03\x04", 4), firstHeader + 4);
    const std::string::size_type firstCentral = bytes.find(std::string("PK\x01\x02", 4), central + 4);
    // The unpacked size is at offset 22 in a local header and at 24 in a central record, as 4
    // bytes with the lowest first. f0 ff ff ff is 0xFFFFFFF0 = 4294967280 bytes; all ones would
    // have another meaning, that of a zip64 size. Both places are changed, so the two headers
    // agree.
    for (std::string::size_type at : { firstFile + 22, firstCentral + 24 })
    {
      bytes.replace(at, 4, std::string("\xf0\xff\xff\xff", 4));
    }
  }
  else if (damage == "not an archive")
  {
    bytes = "This is a text file, not an archive.\n";
  }
  else
  {
    bytes.clear();
  }
  WriteFile(archive, bytes);
  const fs::path destination = base / "dest";
  // Taken after the archive is rewritten and before extracting, so any difference comes from
  // Unzip().
  const QStringList before = Tree(base);
  vtkNew<vtkKSDLMessageCollection> messages;
  QVERIFY(!vtkKSDLArchive::Unzip(archive.string(), destination.string(), messages));
  QVERIFY(messages->GetNumberOfMessagesOfType(vtkCommand::ErrorEvent) >= 1);
  if (damage == "absurd size")
  {
    QVERIFY2(MessagesContain(messages, "more than the archive can hold"), messages->GetAllMessagesAsString().c_str());
  }
  // Which of the texts appears depends on where reading first fails, so one of the three is
  // enough.
  QVERIFY2(MessagesContain(messages, "damaged") || MessagesContain(messages, "Cannot open archive") ||
             MessagesContain(messages, "more than the archive can hold"),
    messages->GetAllMessagesAsString().c_str());
  QCOMPARE(Tree(base), before);
}

//----------------------------------------------------------------------------
void vtkKSDLCoreServicesTester::unzipRefusesLinkInDestination()
{
  // A link already in the destination folder is never followed.
  QTemporaryDir sandbox;
  const fs::path base = fs::path(sandbox.path().toStdString());
  fs::create_directories(base / "dest");
  fs::create_directories(base / "elsewhere");
  // dest/Scene looks like a folder to the archive entry Scene/x.txt but leads to elsewhere.
  fs::create_directory_symlink(base / "elsewhere", base / "dest" / "Scene");
  // target.txt does not exist: a write through this link would create it, which the last check
  // would notice.
  fs::create_symlink(base / "elsewhere" / "target.txt", base / "dest" / "file.txt");
  const fs::path archive = base / "a.zip";
  // The order matters: new/one.txt can be written before Scene/x.txt meets the link, so the
  // failure comes in the middle and the first file has to be taken back.
  QVERIFY(WriteArchive(archive.string(), { { "new/one.txt", 'f', "1" }, { "Scene/x.txt", 'f', "evil" } }));
  vtkNew<vtkKSDLMessageCollection> messages;
  QVERIFY(!vtkKSDLArchive::Unzip(archive.string(), (base / "dest").string(), messages));
  QVERIFY(MessagesContain(messages, "is a link"));
  QVERIFY(Tree(base / "elsewhere").isEmpty());
  // What was written before the failure was removed again.
  QVERIFY(!fs::exists(base / "dest" / "new"));

  // Replaces the first archive. This time the link is in the place of the file itself and not of a
  // folder on the way.
  QVERIFY(WriteArchive(archive.string(), { { "file.txt", 'f', "evil" } }));
  QVERIFY(!vtkKSDLArchive::Unzip(archive.string(), (base / "dest").string(), messages));
  QVERIFY(!fs::exists(base / "elsewhere" / "target.txt"));
}

// Makes a main() with a QCoreApplication and no GUI. The .moc include below is needed because the
// class with Q_OBJECT is defined in this source file, not in a header.
QTEST_GUILESS_MAIN(vtkKSDLCoreServicesTester)
#include "vtkKSDLCoreServicesTest.moc"
