#ifndef qKSDLLayoutPlotViewFactory_h
#define qKSDLLayoutPlotViewFactory_h

#include "qKSDLLayoutViewFactory.h"

class qKSDLLayoutPlotViewFactoryPrivate;
class vtkCollection;

/// \brief Makes a qKSDLPlotWidget for every vtkKSDLPlotViewNode of the scene.
class QKSDLWIDGETS_EXPORT qKSDLLayoutPlotViewFactory : public qKSDLLayoutViewFactory
{
  Q_OBJECT
public:
  typedef qKSDLLayoutViewFactory Superclass;
  explicit qKSDLLayoutPlotViewFactory(QObject* parent = nullptr);
  ~qKSDLLayoutPlotViewFactory() override;

  QString viewClassName() const override;


protected:
  QWidget* createViewFromNode(vtkKSDLAbstractViewNode* viewNode) override;
  void deleteView(vtkKSDLAbstractViewNode* viewNode) override;

  QScopedPointer<qKSDLLayoutPlotViewFactoryPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qKSDLLayoutPlotViewFactory)
  Q_DISABLE_COPY(qKSDLLayoutPlotViewFactory)
};

#endif
