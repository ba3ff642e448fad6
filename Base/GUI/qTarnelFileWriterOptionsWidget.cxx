#include "qTarnelFileWriterOptionsWidget.h"

#include <qTarnelIOOptions_p.h>

qTarnelFileWriterOptionsWidget::qTarnelFileWriterOptionsWidget(QWidget* parent)
  : Superclass(new qTarnelIOOptionsPrivate, parent)
{
}

qTarnelFileWriterOptionsWidget::qTarnelFileWriterOptionsWidget(qTarnelIOOptionsPrivate* pimpl, QWidget* parent)
  : Superclass(pimpl, parent)
{
}

qTarnelFileWriterOptionsWidget::~qTarnelFileWriterOptionsWidget() = default;

void qTarnelFileWriterOptionsWidget::setObject(vtkObject* object)
{
  Q_UNUSED(object);
}
