/*
 * Declares the factory that ties plot view nodes to their widgets: it names the view class it
 * handles and overrides the creation and deletion of the widget for a node.
 */
#ifndef qKSDLPlotViewFactory_h
#define qKSDLPlotViewFactory_h

#include "qKSDLLayoutViewFactory.h"

class qKSDLPlotViewFactoryPrivate;
class vtkCollection;

/// \brief Makes a qKSDLPlotWidget for every vtkKSDLPlotViewNode of the scene.
class QKSDLWIDGETS_EXPORT qKSDLPlotViewFactory : public qKSDLLayoutViewFactory
{
  Q_OBJECT
public:
  typedef qKSDLLayoutViewFactory Superclass;
  explicit qKSDLPlotViewFactory(QObject* parent = nullptr);
  // Must be defined where qKSDLPlotViewFactoryPrivate is complete, because the scoped pointer
  // deletes it there.
  ~qKSDLPlotViewFactory() override;

  QString viewClassName() const override;


protected:
  QWidget* createViewFromNode(vtkKSDLAbstractViewNode* viewNode) override;
  void deleteView(vtkKSDLAbstractViewNode* viewNode) override;

  QScopedPointer<qKSDLPlotViewFactoryPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qKSDLPlotViewFactory)
  Q_DISABLE_COPY(qKSDLPlotViewFactory)
};

#endif
