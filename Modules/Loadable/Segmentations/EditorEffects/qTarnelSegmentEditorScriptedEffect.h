#ifndef qTarnelSegmentEditorScriptedEffect_h
#define qTarnelSegmentEditorScriptedEffect_h

#include "qTarnelSegmentEditorAbstractEffect.h"

#include "PythonQtPythonInclude.h"

class qTarnelSegmentEditorScriptedEffectPrivate;

/// \brief Effect written in Python: every operation is forwarded to the bound Python
/// instance, with the abstract effect's behaviour where Python gives none.
class QTARNELSEGMENTATIONSEDITOREFFECTS_EXPORT qTarnelSegmentEditorScriptedEffect
  : public qTarnelSegmentEditorAbstractEffect
{
  Q_OBJECT
public:
  typedef qTarnelSegmentEditorAbstractEffect Superclass;
  Q_INVOKABLE explicit qTarnelSegmentEditorScriptedEffect(QObject* parent = nullptr);
  ~qTarnelSegmentEditorScriptedEffect() override;

  QIcon icon() override;
  Q_INVOKABLE const QString helpText() const override;
  qTarnelSegmentEditorAbstractEffect* clone() override;
  void activate() override;
  void deactivate() override;
  void setupOptionsFrame() override;
  QCursor createCursor(qKSDLWidget* viewWidget) override;
  bool processInteractionEvents(vtkRenderWindowInteractor* callerInteractor, unsigned long eid,
    qKSDLWidget* viewWidget) override;
  void processViewNodeEvents(vtkKSDLAbstractViewNode* callerViewNode, unsigned long eid,
    qKSDLWidget* viewWidget) override;
  void setKSDLDefaults() override;
  void referenceGeometryChanged() override;
  void sourceVolumeNodeChanged() override;
  void masterVolumeNodeChanged() override;
  void layoutChanged() override;
  void interactionNodeModified(vtkKSDLInteractionNode* interactionNode) override;
  void cleanup() override;
  void setName(QString name) override;
  void setPerSegment(bool perSegment) override;

  /// Python source file the effect is bound to; empty until bound.
  Q_INVOKABLE QString pythonSource() const;
  /// Binds the effect to the class of the Python file \a newPythonSource (".py" or
  /// ".pyc"), instantiated with this effect as its only argument.
  Q_INVOKABLE bool setPythonSource(const QString newPythonSource);
  /// The bound Python instance (new reference), or null.
  Q_INVOKABLE PyObject* self() const;

  /// Makes the effect classes (abstract, label, Paint, Erase, Scissors, the
  /// three scripted bridges) and the effect factory reachable from Python as
  /// attributes of "tarnel"; the factory's instance() is a static method.
  /// False without an interpreter.
  static bool publishClassesToPython();

public slots:
  void updateGUIFromKSDL() override;
  void updateKSDLFromGUI() override;

protected:
  QScopedPointer<qTarnelSegmentEditorScriptedEffectPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelSegmentEditorScriptedEffect);
  Q_DISABLE_COPY(qTarnelSegmentEditorScriptedEffect);
};

#endif
