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
class vtkObjectBase;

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
  /// setPythonSource). \a moduleName and \a className are worked out by the
  /// caller; the instance is published as tarnel.<attributeName>.
  bool bind(QObject* effect, const QString& filePath, const QString& moduleName, const QString& className,
    const QString& attributeName, const char* bridgeClassName);

  /// Calls method \a id with the argument tuple (stolen; may be null); a new
  /// reference, or null for no result (no method, or it raised).
  PyObject* call(int id, PyObject* arguments = nullptr);
  /// Calls a method whose result is not used; true when there was one.
  bool callIgnoringResult(int id, PyObject* arguments = nullptr);

  static PyObject* qtArgument(QObject* object);
  static PyObject* vtkArgument(vtkObjectBase* object);

  /// Interpreter present (no Python call is made without it).
  static bool pythonReady();

  qTarnelPythonCppAPI PythonCppAPI;
  QString PythonSource;
};

#endif
