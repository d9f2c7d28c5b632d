#pragma once

#include "common/ModalDialogs.h"
#include "common/SharedCenterService.h"
#include "stores/StoreServiceEnvironment.h"
#include "stores/StoreTestSupport.h"

#include "profile/stores/MouseConfigControl.h"

#include <memory>

// What the sharing-center test programs share: one application folder and local service for
// the whole program (the stores' request objects keep the folder they were made in), and for
// each test a clean folder, the sharing service on the local server, a catcher of tips and an
// answerer of modal dialogs, with a Plover mouse as the connected one.
class SharingFixture
{
public:
    // In initTestCase.
    bool start()
    {
        m_env = std::make_unique<StoreServiceEnvironment>();
        return m_env->isValid();
    }
    // In init and cleanup.
    void beginTest()
    {
        m_env->reset();
        service = std::make_unique<SharedCenterService>(server());
        tips = std::make_unique<TipsSpy>();
        modal = std::make_unique<ModalDialogs>();
        MouseConfigControl::instance()->setMouseType(MouseType_Plover);
    }
    void endTest()
    {
        modal.reset();
        tips.reset();
        service.reset();
    }

    TestHttpServer &server() { return m_env->server(); }
    AppDirFixture &appDir() { return m_env->appDir(); }

    std::unique_ptr<SharedCenterService> service;
    std::unique_ptr<TipsSpy> tips;
    std::unique_ptr<ModalDialogs> modal;

private:
    std::unique_ptr<StoreServiceEnvironment> m_env;
};
