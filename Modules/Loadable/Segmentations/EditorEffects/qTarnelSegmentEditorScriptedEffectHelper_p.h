#ifndef qTarnelSegmentEditorScriptedEffectHelper_p_h
#define qTarnelSegmentEditorScriptedEffectHelper_p_h

//  This file is not part of the library's interface: it may change from one
//  version to the next.

#include "PythonQtPythonInclude.h"

#include <qTarnelPythonCppAPI.h>

#include <QCursor>
#include <QIcon>
#include <QString>

class QObject;
class qKSDLWidget;
class qTarnelSegmentEditorAbstractEffect;
class vtkKSDLAbstractViewNode;
class vtkKSDLInteractionNode;
class vtkObjectBase;
class vtkRenderWindowInteractor;

/// What the three scripted effect bridges share: the Python binding with the
/// method names they forward, calls with native arguments and the
/// conversion of results.
class qTarnelSegmentEditorScriptedEffectHelper
{
public:
  enum
  {
    IconMethod = 0,
    HelpTextMethod,
    CloneMethod,
    ActivateMethod,
    DeactivateMethod,
    SetupOptionsFrameMethod,
    CreateCursorMethod,
    ProcessInteractionEventsMethod,
    ProcessViewNodeEventsMethod,
    SetKSDLDefaultsMethod,
    ReferenceGeometryChangedMethod,
    SourceVolumeNodeChangedMethod,
    MasterVolumeNodeChangedMethod,
    LayoutChangedMethod,
    InteractionNodeModifiedMethod,
    CleanupMethod,
    UpdateGUIFromKSDLMethod,
    UpdateKSDLFromGUIMethod,
    PaintApplyMethod
  };

  /// Declares the forwarded methods; \a paint adds "paintApply".
  explicit qTarnelSegmentEditorScriptedEffectHelper(bool paint = false);
  virtual ~qTarnelSegmentEditorScriptedEffectHelper();

  /// Binds \a effect to the class found for \a filePath (see the bridges'
  /// setPythonSource), loading the file as a module named \a moduleName
  /// unless a module of that name holds the class already. A loaded module
  /// of that name that is another file's is never replaced: the file is
  /// then loaded under the first free name "<moduleName>_<n>" (n from 2).
  /// The instance is published as tarnel.<attributeName>.
  bool bind(QObject* effect, const QString& filePath, const QString& moduleName, const QString& className,
    const QString& attributeName, const char* bridgeClassName);
  /// Binds \a effect to the Python file \a filePath (".py" or ".pyc"; false
  /// for others or without an interpreter). The module is named after the
  /// file (its base name, up to the first dot), the class is that name with
  /// "Effect" appended unless it ends so. With \a publishUnderFolder the
  /// instance is published under the name of the file's folder, otherwise
  /// under the class name.
  bool bindSource(QObject* effect, const QString& filePath, bool publishUnderFolder, const char* bridgeClassName);

  /// Calls method \a id with the argument tuple (stolen; may be null); a new
  /// reference, or null for no result (no method, or it raised).
  PyObject* call(int id, PyObject* arguments = nullptr);
  /// Calls a method whose result is not used; true when there was one.
  bool callIgnoringResult(int id, PyObject* arguments = nullptr);

  // The forwarded operations whose results need converting. Each returns
  // false when Python gave no usable answer (no interpreter, no method, a
  // raised error or, where said, a result of the wrong type), so that the
  // bridge falls back to the native behaviour of its base class.

  /// Python's icon: false for no result or None; an icon Python gave that
  /// does not convert reads as an empty icon.
  bool icon(QIcon& icon);
  /// Python's help text; a result that is not a string also warns, naming
  /// \a bridgeClassName.
  bool helpText(QString& text, const char* bridgeClassName);
  /// The effect Python's clone made, owned by the caller; null (with a
  /// critical message) when it made none.
  qTarnelSegmentEditorAbstractEffect* clone();
  /// Python's cursor for \a viewWidget; a result that does not convert
  /// reads as the default cursor.
  bool createCursor(qKSDLWidget* viewWidget, QCursor& cursor);
  /// Whether Python consumed the event; a result that is not a boolean
  /// warns and counts as not consumed.
  bool processInteractionEvents(vtkRenderWindowInteractor* callerInteractor, unsigned long eid,
    qKSDLWidget* viewWidget);
  void processViewNodeEvents(vtkKSDLAbstractViewNode* callerViewNode, unsigned long eid, qKSDLWidget* viewWidget);
  /// True when Python had the method (and it did not raise).
  bool interactionNodeModified(vtkKSDLInteractionNode* interactionNode);

  static PyObject* qtArgument(QObject* object);
  static PyObject* vtkArgument(vtkObjectBase* object);

  /// Interpreter present (no Python call is made without it).
  static bool pythonReady();

  qTarnelPythonCppAPI PythonCppAPI;
  QString PythonSource;
};

#endif
