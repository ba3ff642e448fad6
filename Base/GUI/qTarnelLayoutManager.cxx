#include "qTarnelLayoutManager.h"

qTarnelLayoutManager::qTarnelLayoutManager(QWidget* viewport, QObject* parent)
  : Superclass(viewport, parent)
{
}

qTarnelLayoutManager::~qTarnelLayoutManager() = default;
