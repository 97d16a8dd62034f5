/*
 * Builds the main window's page registry by letting each subsystem add its pages to one
 * ScreenRegistry in turn, home first, and returns it by value.
 */
#include "shell/views/program_pages.h"

#include "clean/views/clean_pages.h"
#include "health/views/health_pages.h"
#include "home/views/home_pages.h"
#include "monitor/views/monitor_pages.h"
#include "perf/views/perf_pages.h"
#include "report/views/report_pages.h"
#include "security/views/security_pages.h"
#include "tools/views/tools_pages.h"
#include "usedmac/views/used_mac_pages.h"
#include "valuation/views/valuation_pages.h"

ScreenRegistry programPages()
{
    ScreenRegistry pages;
    addHomePages(pages);
    addHealthPages(pages);
    addToolsPages(pages);
    addCleanPages(pages);
    addSecurityPages(pages);
    addMonitorPages(pages);
    addPerfPages(pages);
    addReportPages(pages);
    addValuationPages(pages);
    addUsedMacPages(pages);
    return pages;
}
