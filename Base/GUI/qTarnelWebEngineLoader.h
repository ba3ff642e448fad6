#ifndef qTarnelWebEngineLoader_h
#define qTarnelWebEngineLoader_h

#include "qTarnelBaseQTGUIExport.h"

#include <QString>

class QWidget;

/// \brief Makes the application's widgets that stand on Qt WebEngine.
///
/// Those widgets (the web view of the actions dialog, the web widget, the
/// extensions manager with its catalogue page) are in the library
/// qTarnelBaseQTGUIWebEngine, beside this one. The application does not link
/// it: the web engine and the Qt modules it brings, some forty shared
/// objects, are loaded the first time such a widget is made, not at start.
class QTARNELBASEQTGUI_EXPORT qTarnelWebEngineLoader
{
public:
  /// A new widget of the class with the parent, the library loaded first.
  /// The classes: "QWebEngineView", "qTarnelWebWidget",
  /// "qTarnelExtensionsServerWidget", "qTarnelExtensionsManagerWidget",
  /// "qTarnelExtensionsManagerDialog". nullptr, with a warning, when the
  /// library does not load or knows no such class.
  static QWidget* createWidget(const QString& className, QWidget* parent = nullptr);

  /// Loads the library (once); false, with a warning, when it does not load.
  static bool load();

  /// True once the library is loaded (by load(), createWidget() or because
  /// the program links it).
  static bool isLoaded();

  /// The library's file, beside this library.
  static QString libraryPath();
};

#endif
