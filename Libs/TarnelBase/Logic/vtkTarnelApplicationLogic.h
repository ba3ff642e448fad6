#ifndef vtkTarnelApplicationLogic_h
#define vtkTarnelApplicationLogic_h

#include "TarnelBaseLogicExport.h"

#include <vtkKSDLApplicationLogic.h>

#include <functional>
#include <memory>
#include <string>

class vtkDataIOManagerLogic;
class vtkKSDLAbstractViewNode;
class vtkKSDLRemoteDataIOLogic;
class vtkPersonInformation;

/// \brief The application logic: folders, fonts, user information, the
/// processing thread and its requests to the GUI thread, plug-in origin queries.
///
/// Processing thread: CreateProcessingThread() starts one worker that runs the
/// tasks given to ScheduleTask() in order. Work that must run on the GUI
/// thread is asked for by events of the logic, which the application answers:
/// - InvokeEventWithDelay() raises RequestInvokeEvent with an
///   InvokeEventRequest record that lives only during the event;
/// - RequestModified(), RequestReadData() and RequestWriteData() queue work
///   and raise RequestModifiedEvent, RequestReadDataEvent or
///   RequestWriteDataEvent with a ProcessingRequest record owned by the
///   logic (valid as long as the logic), so the event may be handled later;
///   the application then calls ProcessModified(), ProcessReadData() or
///   ProcessWriteData() on the GUI thread, which run the queued work.
/// All request operations may be called from any thread.
class TARNELBASELOGIC_EXPORT vtkTarnelApplicationLogic : public vtkKSDLApplicationLogic
{
public:
  static vtkTarnelApplicationLogic* New();
  vtkTypeMacro(vtkTarnelApplicationLogic, vtkKSDLApplicationLogic);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /// Font families of SetFontFileName.
  enum FontFamily
  {
    SansSerifFont = 0,
    MonospacedFont = 1,
    SerifFont = 2
  };

  void SetHomeDirectory(const char* directory);
  const char* GetHomeDirectory() const;
  /// Share folder, relative to the home ("share/Tarnel-5.12").
  void SetShareDirectory(const char* directory);
  const char* GetShareDirectory() const;
  void SetTemporaryPath(const char* path);
  const char* GetTemporaryPath() const;

  /// Font file used for \a fontFamily (0 sans-serif, 1 monospaced, 2 serif);
  /// an empty name restores the built-in font.
  void SetFontFileName(int fontFamily, const std::string& fontFileName);
  std::string GetFontFileName(int fontFamily) const;

  vtkPersonInformation* GetUserInformation() const;

  /// The displayable manager of class \a className of the view that shows
  /// \a viewNode; null when no view shows it or the view has no such manager.
  vtkObject* GetViewDisplayableManagerByClassName(vtkKSDLAbstractViewNode* viewNode, const char* className);

  /// Gives the scene to this logic and binds the data IO logics to it.
  void SetKSDLSceneDataIO(vtkKSDLScene* scene, vtkKSDLRemoteDataIOLogic* remoteDataIOLogic,
    vtkDataIOManagerLogic* dataIOManagerLogic);

  /// Starts the processing thread; false when it already runs.
  bool CreateProcessingThread();
  /// Stops the processing thread after its current task; pending tasks are
  /// dropped. Does nothing when it does not run.
  void TerminateProcessingThread();
  bool IsProcessingThreadRunning() const;
  /// Whether the calling thread is the processing thread.
  bool IsProcessingThread() const;

  /// Runs \a task on the processing thread, after the tasks already given.
  /// Returns false when the thread does not run.
  bool ScheduleTask(std::function<void()> task);

  /// Asks for \a eventId with \a callData to be invoked on \a caller after
  /// \a delayMs, on the GUI thread. The caller is not kept alive: when it is
  /// deleted before then, nothing is invoked.
  void InvokeEventWithDelay(unsigned int delayMs, vtkObject* caller, unsigned long eventId, void* callData = nullptr);

  /// Asks for \a object's Modified() on the GUI thread. The object is kept
  /// alive until then; a repeated request before processing counts once.
  void RequestModified(vtkObject* object);
  /// Queues \a work to run on the GUI thread in ProcessReadData()/ProcessWriteData().
  void RequestReadData(std::function<void()> work);
  void RequestWriteData(std::function<void()> work);

  /// Answers of the GUI thread: run what was queued. Return the count run.
  int ProcessModified();
  int ProcessReadData();
  int ProcessWriteData();
  int GetNumberOfPendingModifiedRequests() const;

  /// Delay, in milliseconds, asked for by the processing requests (default 0).
  void SetProcessingRequestDelay(unsigned int delayMs);
  unsigned int GetProcessingRequestDelay() const;

  /// Callback for the event broker's request-modified hook; client data is
  /// the application logic.
  static void RequestModifiedCallback(vtkObject* caller, unsigned long eid, void* clientData, void* callData);

  /// Whether \a filePath is a module of the application itself rather than
  /// of an extension: inside \a applicationHomeDir and not inside an extensions
  /// folder ("<extensionsDirName>-<revision>", for \a tarnelRevision or another).
  static bool IsEmbeddedModule(const std::string& filePath, const std::string& applicationHomeDir,
    const std::string& tarnelRevision, const std::string& extensionsDirName = "Extensions");
  /// Whether \a filePath belongs to the installation (inside the home and not
  /// inside any "<extensionsDirName>-..." folder).
  static bool IsPluginBuiltIn(const std::string& filePath, const std::string& applicationHomeDir,
    const std::string& tarnelRevision, const std::string& extensionsDirName = "Extensions");
  /// Whether \a filePath lies inside an extensions install folder
  /// ("<extensionsDirName>-..." folder).
  static bool IsPluginInstalled(const std::string& filePath, const std::string& applicationHomeDir,
    const std::string& organizationDomain, const std::string& organizationName,
    const std::string& extensionsDirName = "Extensions");

protected:
  vtkTarnelApplicationLogic();
  ~vtkTarnelApplicationLogic() override;

  struct vtkInternal;
  std::unique_ptr<vtkInternal> Internal;

private:
  vtkTarnelApplicationLogic(const vtkTarnelApplicationLogic&) = delete;
  void operator=(const vtkTarnelApplicationLogic&) = delete;
};

#endif
