-- Assertions for the acceptance scripts; a failure raises an error naming what differed.
local check = {}

local function show(v)
  if type(v) == "string" then return string.format("%q", v) end
  return tostring(v)
end

function check.eq(actual, expected, what)
  if actual ~= expected then
    error(string.format("%s: expected %s, got %s", what or "value", show(expected), show(actual)), 2)
  end
end

function check.near(actual, expected, eps, what)
  if type(actual) ~= "number" or math.abs(actual - expected) > eps then
    error(string.format("%s: expected %s within %s, got %s", what or "value", show(expected), eps, show(actual)), 2)
  end
end

-- Calls fn and returns the error value, failing when fn succeeds.
function check.fails(fn, what)
  local ok, err = pcall(fn)
  if ok then error((what or "call") .. ": expected an error", 2) end
  return err
end

-- The error must be a control error value with this number.
function check.errorNumber(fn, number, what)
  local err = check.fails(fn, what)
  if type(err) ~= "table" or err.number ~= number then
    error(string.format("%s: expected error %d, got %s", what or "call", number, tostring(err)), 2)
  end
  return err
end

function check.contains(text, part, what)
  if type(text) ~= "string" or not text:find(part, 1, true) then
    error(string.format("%s: %s does not contain %s", what or "text", show(text), show(part)), 2)
  end
end

-- A scratch folder for this script (arg[1]), created if needed.
function check.scratch(name)
  local dir = assert(arg[1], "the scratch folder is the first argument")
  os.execute("mkdir -p '" .. dir .. "'")
  return dir .. "/" .. name
end

return check
