#ifndef qTarnelDataModuleWidget_h
#define qTarnelDataModuleWidget_h

#include "qTarnelDataModuleExport.h"

#include <qTarnelAbstractModuleWidget.h>

#include <QScopedPointer>

class qKSDLSubjectHierarchyModel;
class qTarnelDataModuleWidgetPrivate;
class vtkKSDLNode;
class vtkObject;

/// \brief Panel of the Data module: the subject hierarchy, the transform
/// hierarchy and all nodes of the scene in three tabs with one filter, the
/// printed fields of the selected subject hierarchy item and the attributes
/// of the selected node. The transform view's menus insert a linear
/// transform and harden a transform.
class QTARNELDATAMODULE_EXPORT qTarnelDataModuleWidget : public qTarnelAbstractModuleWidget
{
  Q_OBJECT
public:
  typedef qTarnelAbstractModuleWidget Superclass;
  explicit qTarnelDataModuleWidget(QWidget* parent = nullptr);
  ~qTarnelDataModuleWidget() override;

  void enter() override;
  Q_INVOKABLE qKSDLSubjectHierarchyModel* subjectHierarchySceneModel() const;

  static void onSubjectHierarchyItemEvent(vtkObject* caller, unsigned long event, void* clientData, void* callData);

public Q_SLOTS:
  void setKSDLScene(vtkKSDLScene* scene) override;
  void setKSDLIDsVisible(bool visible);
  void setTransformsVisible(bool visible);
  void setDataNodeFromSubjectHierarchyItem(vtkIdType itemID);
  void setInfoLabelFromSubjectHierarchyItem(vtkIdType itemID);
  void onSubjectHierarchyItemModified(vtkIdType itemID);
  /// A new linear transform, under the current transform when there is one.
  void insertTransformNode();
  void hardenTransformOnCurrentNode();

protected Q_SLOTS:
  void onCurrentNodeChanged(vtkKSDLNode* newCurrentNode);
  void onCurrentTabChanged(int tabIndex);
  void onHelpButtonClicked();

protected:
  void setup() override;

  QScopedPointer<qTarnelDataModuleWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelDataModuleWidget);
  Q_DISABLE_COPY(qTarnelDataModuleWidget);
};

#endif
