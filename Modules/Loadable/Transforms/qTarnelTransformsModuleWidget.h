#ifndef qTarnelTransformsModuleWidget_h
#define qTarnelTransformsModuleWidget_h

#include "qTarnelTransformsModuleExport.h"

#include <qTarnelAbstractModuleWidget.h>

#include <ctkVTKObject.h>

#include <qKSDLTransformSliders.h>

#include <QScopedPointer>

class qTarnelTransformsModuleWidgetPrivate;
class vtkKSDLNode;
class vtkKSDLScene;
class vtkObject;

/// \brief Panel of the Transforms module: pick a transform in the tree,
/// edit a linear one through its matrix, translation and rotation sliders
/// and center of transformation, reset it to identity, invert it, split a
/// composite one, copy and paste its matrix as text, and apply it to, remove
/// it from or harden it on other nodes.
class QTARNELTRANSFORMSMODULE_EXPORT qTarnelTransformsModuleWidget : public qTarnelAbstractModuleWidget
{
  Q_OBJECT
  QVTK_OBJECT
public:
  typedef qTarnelAbstractModuleWidget Superclass;
  explicit qTarnelTransformsModuleWidget(QWidget* parent = nullptr);
  ~qTarnelTransformsModuleWidget() override;

  /// Local when the translate-first button is on, global otherwise.
  qKSDLTransformSliders::CoordinateReferenceType coordinateReference() const;

  void enter() override;
  void exit() override;
  /// Selects a transform, or the transform a transform display node shows.
  bool setEditedNode(vtkKSDLNode* node, QString role = QString(), QString context = QString()) override;

public Q_SLOTS:
  void setKSDLScene(vtkKSDLScene* scene) override;
  void identity();
  void invert();
  /// Splits the current composite transform into one node per component.
  void split();

protected Q_SLOTS:
  void onSubjectHierarchyItemModified(vtkObject* caller, void* callData);
  void onTranslateFirstButtonPressed(bool on);
  void onNodeSelected(vtkKSDLNode* node);
  void onKSDLTransformNodeModified(vtkObject* caller);
  void copyTransform();
  void pasteTransform();
  void updateCenterOfTransformationWidgets();
  void onCenterOfTransformationChanged();
  void resetCenterOfTransformation();
  void transformSelectedNodes();
  void untransformSelectedNodes();
  void hardenSelectedNodes();
  void onDisplaySectionClicked(bool expanded);
  void onTransformableSectionClicked(bool expanded);
  void updateConvertButtonState();
  void convert();

protected:
  void setup() override;

  QScopedPointer<qTarnelTransformsModuleWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelTransformsModuleWidget);
  Q_DISABLE_COPY(qTarnelTransformsModuleWidget);
};

#endif
