#pragma once

class ScreenRegistry;

#include "valuation/views/valuation_sheet.h"

// Registers the valuation wizard; png renders the request's sheet image (the exporter's writer).
void addValuationPages(ScreenRegistry& pages, const PngWriter& png);
