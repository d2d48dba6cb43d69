// Precompiled for the user interface layer and the programs over it: Core.h and the Qt Widgets
// headers its files use most.
#pragma once

#include "Core.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
