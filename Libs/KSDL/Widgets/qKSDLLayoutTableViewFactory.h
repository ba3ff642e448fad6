/*
 * Adds just a node class name and a widget creation step to the base factory; having no state of
 * its own, it needs neither a private class nor a deleteView override.
 */
#ifndef qKSDLLayoutTableViewFactory_h
#define qKSDLLayoutTableViewFactory_h

#include "qKSDLLayoutViewFactory.h"

/// \brief Makes a qKSDLTableWidget for every vtkKSDLTableViewNode of the scene.
class QKSDLWIDGETS_EXPORT qKSDLLayoutTableViewFactory : public qKSDLLayoutViewFactory
{
  Q_OBJECT
public:
  typedef qKSDLLayoutViewFactory Superclass;
  explicit qKSDLLayoutTableViewFactory(QObject* parent = nullptr);
  ~qKSDLLayoutTableViewFactory() override;

  QString viewClassName() const override;

protected:
  QWidget* createViewFromNode(vtkKSDLAbstractViewNode* viewNode) override;

private:
  Q_DISABLE_COPY(qKSDLLayoutTableViewFactory)
};

#endif
