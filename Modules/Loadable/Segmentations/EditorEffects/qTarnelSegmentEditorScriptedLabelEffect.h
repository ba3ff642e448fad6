#ifndef qTarnelSegmentEditorScriptedLabelEffect_h
#define qTarnelSegmentEditorScriptedLabelEffect_h

#include "qTarnelSegmentEditorAbstractLabelEffect.h"

#include "PythonQtPythonInclude.h"

class qTarnelSegmentEditorScriptedLabelEffectPrivate;

/// \brief Label effect written in Python: the label effect base runs first, then the
/// bound Python instance's method of the same name.
class QTARNELSEGMENTATIONSEDITOREFFECTS_EXPORT qTarnelSegmentEditorScriptedLabelEffect
  : public qTarnelSegmentEditorAbstractLabelEffect
{
  Q_OBJECT
public:
  typedef qTarnelSegmentEditorAbstractLabelEffect Superclass;
  Q_INVOKABLE explicit qTarnelSegmentEditorScriptedLabelEffect(QObject* parent = nullptr);
  ~qTarnelSegmentEditorScriptedLabelEffect() override;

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
  void setName(QString name) override;
  void setPerSegment(bool perSegment) override;

  /// Python source file the effect is bound to; empty until bound.
  Q_INVOKABLE QString pythonSource() const;
  /// Binds the effect to the class of the Python file \a filePath (".py" or
  /// ".pyc"), instantiated with this effect as its only argument.
  Q_INVOKABLE bool setPythonSource(const QString filePath);
  /// The bound Python instance (new reference), or null.
  Q_INVOKABLE PyObject* self() const;

public slots:
  void updateGUIFromKSDL() override;
  void updateKSDLFromGUI() override;

protected:
  QScopedPointer<qTarnelSegmentEditorScriptedLabelEffectPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelSegmentEditorScriptedLabelEffect);
  Q_DISABLE_COPY(qTarnelSegmentEditorScriptedLabelEffect);
};

#endif
