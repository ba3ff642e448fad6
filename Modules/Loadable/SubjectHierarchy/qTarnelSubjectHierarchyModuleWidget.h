#ifndef qTarnelSubjectHierarchyModuleWidget_h
#define qTarnelSubjectHierarchyModuleWidget_h

#include <qTarnelAbstractModuleWidget.h>

#include <QScopedPointer>

class qTarnelSubjectHierarchyModuleWidgetPrivate;
class qTarnelSubjectHierarchyPluginLogic;

/// \brief The panel of the Subject Hierarchy module. It has no controls of
/// its own: the hierarchy is shown in the subject hierarchy tree views of
/// other modules. It knows the plug-in logic.
class qTarnelSubjectHierarchyModuleWidget : public qTarnelAbstractModuleWidget
{
  Q_OBJECT

public:
  typedef qTarnelAbstractModuleWidget Superclass;
  explicit qTarnelSubjectHierarchyModuleWidget(QWidget* parent = nullptr);
  ~qTarnelSubjectHierarchyModuleWidget() override;

  Q_INVOKABLE qTarnelSubjectHierarchyPluginLogic* pluginLogic();
  Q_INVOKABLE void setPluginLogic(qTarnelSubjectHierarchyPluginLogic* pluginLogic);

protected:
  void setup() override;

  QScopedPointer<qTarnelSubjectHierarchyModuleWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelSubjectHierarchyModuleWidget);
  Q_DISABLE_COPY(qTarnelSubjectHierarchyModuleWidget);
};

#endif
