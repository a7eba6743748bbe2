#include "IdleSteps.h"

#include <QTimer>

IdleSteps::IdleSteps(QObject *parent)
    : QObject(parent)
{
}

void IdleSteps::add(std::function<void()> step)
{
    m_steps.push_back(std::move(step));
}

void IdleSteps::start()
{
    if (m_started)
        return;
    m_started = true;
    QTimer::singleShot(0, this, &IdleSteps::runNext);
}

void IdleSteps::runNext()
{
    if (isDone())
        return;
    // Taken out first: a step may run the event loop itself.
    const std::function<void()> step = m_steps[m_next++];
    step();
    if (!isDone())
        QTimer::singleShot(0, this, &IdleSteps::runNext);
}
