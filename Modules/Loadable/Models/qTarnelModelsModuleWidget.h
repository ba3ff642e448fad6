#ifndef qTarnelModelsModuleWidget_h
#define qTarnelModelsModuleWidget_h

#include "qTarnelModelsModuleExport.h"

#include <qTarnelAbstractModuleWidget.h>

#include <ctkVTKObject.h>

#include <vtkType.h>

#include <QList>
#include <QScopedPointer>

class qTarnelModelsModuleWidgetPrivate;
class vtkKSDLNode;
class vtkKSDLScene;
class vtkObject;

/// \brief Panel of the Models module: the models and folders of the scene in
/// a filterable subject hierarchy tree, then the information, display
/// (with colour legend) and clipping sections of the selection. All selected
/// items are edited together in the display section; the first one feeds
/// the other sections.
class QTARNELMODELSMODULE_EXPORT qTarnelModelsModuleWidget : public qTarnelAbstractModuleWidget
{
  Q_OBJECT
public:
  typedef qTarnelAbstractModuleWidget Superclass;
  explicit qTarnelModelsModuleWidget(QWidget* parent = nullptr);
  ~qTarnelModelsModuleWidget() override;

  /// Sizes the tree, observes the subject hierarchy and selects the first
  /// model of the tree when nothing is selected.
  void enter() override;
  /// Stops observing the subject hierarchy.
  void exit() override;
  /// Selects a model or folder, or the model of a model display node.
  bool setEditedNode(vtkKSDLNode* node, QString role = QString(), QString context = QString()) override;

public Q_SLOTS:
  void setKSDLScene(vtkKSDLScene* scene) override;
  void setDisplaySelectionFromSubjectHierarchyItems(QList<vtkIdType> itemIDs);
  void onClippingConfigurationButtonClicked();
  void onDisplayNodeChanged();
  void onClipModelsNodeChanged(vtkKSDLNode* node);
  void onClipSelectedModelToggled(bool on);
  void onClippingCapVisibilityToggled(bool on);
  void onClippingCapOpacityChanged(double opacity);
  void onClippingOutlineVisibilityToggled(bool on);
  void onColorLegendCollapsibleGroupBoxToggled(bool on);
  void hideAllModels();
  void showAllModels();

protected Q_SLOTS:
  void onSubjectHierarchyItemModified(vtkObject* caller, void* callData);
  void onInformationSectionCollapsed(bool collapsed);

protected:
  void setup() override;

  QScopedPointer<qTarnelModelsModuleWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelModelsModuleWidget);
  Q_DISABLE_COPY(qTarnelModelsModuleWidget);
};

#endif
