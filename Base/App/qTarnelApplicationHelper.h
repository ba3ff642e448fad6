#ifndef qTarnelApplicationHelper_h
#define qTarnelApplicationHelper_h

#include "qTarnelBaseQTAppExport.h"

#include <QObject>
#include <QString>

class ctkProxyStyle;
class qTarnelModuleFactoryManager;

/// \brief The steps the application program runs around the creation of
/// its GUI application object.
///
/// Start-up order: preInitializeApplication() before the application
/// object exists; the application object; setupModuleFactoryManager() on
/// its module factory manager; registration, instantiation and loading of
/// the modules; the main window. Every operation is static.
class QTARNELBASEQTAPP_EXPORT qTarnelApplicationHelper : public QObject
{
  Q_OBJECT
  Q_CLASSINFO("StaticMethods", "checkRenderingCapabilities, runAsAdmin")
public:
  typedef QObject Superclass;
  explicit qTarnelApplicationHelper(QObject* parent = nullptr);
  ~qTarnelApplicationHelper() override;

  /// Quiets the VTK logger, registers the image file formats, sets the
  /// OpenGL defaults and the application name ("Tarnel", or the program
  /// file name of \a argv0 cut at its first dot, without "App-real") and
  /// version, and installs \a style when given.
  static void preInitializeApplication(const char* argv0, ctkProxyStyle* style);

  /// Registers the module factories (core, loadable, scripted, command-line
  /// library and program) with their search paths, the additional module
  /// paths and the modules to ignore.
  static void setupModuleFactoryManager(qTarnelModuleFactoryManager* manager);

  /// True when the graphics are sufficient or the user chose to go on
  /// anyway after the warning.
  Q_INVOKABLE static bool checkRenderingCapabilities();

  /// Opens a window that logs the events of the application's scene.
  static void showKSDLEventLoggerWidget();

  /// Starts a program with administrator rights where the platform allows
  /// it; not available on Linux and macOS (-1, nothing started).
  Q_INVOKABLE static int runAsAdmin(QString executable, QString parameters = QString(), QString workingDir = QString());

  /// The application name for the program path \a argv0.
  static QString applicationNameFromProgramPath(const char* argv0);

private:
  Q_DISABLE_COPY(qTarnelApplicationHelper);
};

#endif
