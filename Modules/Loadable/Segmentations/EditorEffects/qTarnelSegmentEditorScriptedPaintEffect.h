#ifndef qTarnelSegmentEditorScriptedPaintEffect_h
#define qTarnelSegmentEditorScriptedPaintEffect_h

#include "qTarnelSegmentEditorPaintEffect.h"

#include "PythonQtPythonInclude.h"

class qTarnelSegmentEditorScriptedPaintEffectPrivate;

/// \brief Paint effect whose strokes are written by Python: brush, strokes and
/// feedback are the Paint effect's; the bound Python instance's paintApply
/// replaces what is painted (the Paint effect paints when it gives no result).
class QTARNELSEGMENTATIONSEDITOREFFECTS_EXPORT qTarnelSegmentEditorScriptedPaintEffect
  : public qTarnelSegmentEditorPaintEffect
{
  Q_OBJECT
public:
  typedef qTarnelSegmentEditorPaintEffect Superclass;
  Q_INVOKABLE explicit qTarnelSegmentEditorScriptedPaintEffect(QObject* parent = nullptr);
  ~qTarnelSegmentEditorScriptedPaintEffect() override;

  QIcon icon() override;
  Q_INVOKABLE const QString helpText() const override;
  qTarnelSegmentEditorAbstractEffect* clone() override;
  void activate() override;
  void deactivate() override;
  void setupOptionsFrame() override;
  QCursor createCursor(qKSDLWidget* viewWidget) override;
  void setKSDLDefaults() override;
  void referenceGeometryChanged() override;
  void sourceVolumeNodeChanged() override;
  void masterVolumeNodeChanged() override;
  void layoutChanged() override;
  void setName(QString name) override;
  Q_INVOKABLE void paintApply(qKSDLWidget* viewWidget) override;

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
  QScopedPointer<qTarnelSegmentEditorScriptedPaintEffectPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelSegmentEditorScriptedPaintEffect);
  Q_DISABLE_COPY(qTarnelSegmentEditorScriptedPaintEffect);
};

#endif
