#ifndef qTarnelSegmentEditorScissorsEffect_h
#define qTarnelSegmentEditorScissorsEffect_h

#include "qTarnelSegmentEditorAbstractLabelEffect.h"

class qTarnelSegmentEditorScissorsEffectPrivate;
class vtkPolyData;

/// \brief The "Scissors" effect: an outline drawn with the left button in a
/// slice or 3D view (free-form, circle or rectangle) is extruded through the
/// view and erases or fills inside or outside the extrusion, in the selected
/// segment or in every visible segment. In slice views the cut goes through
/// all slices, or only one side of the slice plane, or a slab around it.
class QTARNELSEGMENTATIONSEDITOREFFECTS_EXPORT qTarnelSegmentEditorScissorsEffect
  : public qTarnelSegmentEditorAbstractLabelEffect
{
  Q_OBJECT
  Q_CLASSINFO("StaticMethods", "setDebugOutputFolder")
public:
  typedef qTarnelSegmentEditorAbstractLabelEffect Superclass;
  explicit qTarnelSegmentEditorScissorsEffect(QObject* parent = nullptr);
  ~qTarnelSegmentEditorScissorsEffect() override;

  QIcon icon() override;
  Q_INVOKABLE const QString helpText() const override;
  qTarnelSegmentEditorAbstractEffect* clone() override;
  Q_INVOKABLE void deactivate() override;
  void setupOptionsFrame() override;
  bool processInteractionEvents(vtkRenderWindowInteractor* callerInteractor, unsigned long eid,
    qKSDLWidget* viewWidget) override;
  void setKSDLDefaults() override;

  /// Folder where every applied outline's extruded model is written as
  /// "DebugScissorBrush.vtp"; empty (the default) writes nothing.
  Q_INVOKABLE static void setDebugOutputFolder(QString folder);
  static QString DebugOutputFolder;

public slots:
  void updateGUIFromKSDL() override;
  void updateKSDLFromGUI() override;
  virtual void setOperation(int operationIndex);
  virtual void setShape(int shapeIndex);
  virtual void setShapeDrawCentered(int checkState);
  virtual void setSliceCutMode(int sliceCutModeIndex);
  virtual void onSliceCutDepthChanged(double value);

protected:
  QScopedPointer<qTarnelSegmentEditorScissorsEffectPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelSegmentEditorScissorsEffect);
  Q_DISABLE_COPY(qTarnelSegmentEditorScissorsEffect);
};

/// Writes \a polyData to the debug output folder of the Scissors effect (does
/// nothing when no folder is set).
QTARNELSEGMENTATIONSEDITOREFFECTS_EXPORT void DebugWritePolyData(vtkPolyData* polyData);

#endif
