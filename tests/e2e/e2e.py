#!/usr/bin/python3
"""APIDemo.exe and the example ToDo.exe used from outside, as a person uses them: driver.py says
how, scenarios.py and todo_scenarios.py what."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import driver  # noqa: E402
import scenarios  # noqa: E402,F401  (registers the scenarios with the driver)
import todo_scenarios  # noqa: E402,F401
import tree_tab_scenarios  # noqa: E402,F401
import status_scenarios  # noqa: E402,F401
import value_scenarios  # noqa: E402,F401
import list_view_scenarios  # noqa: E402,F401
import logview_scenarios  # noqa: E402,F401

sys.exit(driver.main(scenarios.CAPTION, scenarios.restore_keyboard))
