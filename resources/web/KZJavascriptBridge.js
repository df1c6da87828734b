// The page side of the JavaScript bridge: page code calls native methods and binds methods that
// native code calls, with JSON arguments and asynchronous replies. Native code injects this text
// into every document that does not define window.KZJavascriptBridge already.
(function () {
  if (window.KZJavascriptBridge) {
    return;
  }

  var METHOD_ON_JS_BRIDGE_READY = 'ON_JS_BRIDGE_READY';
  var METHOD_GET_JS_BIND_METHOD_NAMES = 'GET_JS_BIND_METHOD_NAMES';
  var METHOD_GET_NATIVE_BIND_METHOD_NAMES = 'GET_NATIVE_BIND_METHOD_NAMES';
  var BRIDGE_PROTOCOL_URL = 'kzjb://_PLENAVIA_JAVASCRIPT_BRIDGE_';

  var iframeTrigger;
  var AJI = window._PLENAVIA_JAVASCRIPT_INTERFACE_;
  var commandQueue = [];
  var mapMethod = {};
  var mapCallback = {};
  var callbackNum = 0;

  function containsAny(text, tokens) {
    for (var i = 0; i < tokens.length; i++) {
      if (text.indexOf(tokens[i]) !== -1) {
        return true;
      }
    }
    return false;
  }

  var userAgent = navigator.userAgent;
  var isIOS = containsAny(userAgent, ['_iphone', 'iPhone', 'iPad', 'Mac']);
  var isAndroid = containsAny(userAgent, ['_android', 'Android', 'Adr', 'Linux']);

  function invoke(methodName, methodArgs, callback) {
    _sendCommand(_createCommand(methodName, methodArgs, callback));
  }

  function bindMethod(name, method) {
    mapMethod[name] = method;
  }

  function unbindMethod(name) {
    delete mapMethod[name];
  }

  function getJsBindMethodNames() {
    var names = [];
    for (var name in mapMethod) {
      names.push(name);
    }
    return names;
  }

  function getNativeBindMethodNames(callback) {
    invoke(METHOD_GET_NATIVE_BIND_METHOD_NAMES, null, callback);
  }

  // Falsy values are left out, so 0, false and '' never travel.
  function _createCommand(methodName, methodArgs, callback, returnCallbackId, returnCallbackData) {
    var command = {};
    if (methodName) {
      command.methodName = methodName;
    }
    if (methodArgs) {
      command.methodArgs = methodArgs;
    }
    if (returnCallbackId) {
      command.returnCallbackId = returnCallbackId;
    }
    if (returnCallbackData) {
      command.returnCallbackData = returnCallbackData;
    }
    if (callback) {
      callbackNum++;
      var callbackId = 'js_callback_' + callbackNum;
      mapCallback[callbackId] = callback;
      command.callbackId = callbackId;
    }
    return command;
  }

  function _sendCommand(command) {
    if (isIOS) {
      if (!iframeTrigger) {
        iframeTrigger = document.createElement('iframe');
        iframeTrigger.style.display = 'none';
        document.documentElement.appendChild(iframeTrigger);
      }
      commandQueue.push(command);
      iframeTrigger.src = BRIDGE_PROTOCOL_URL;
    } else if (isAndroid) {
      commandQueue.push(command);
      var text = JSON.stringify(commandQueue);
      commandQueue = [];
      AJI.receiveCommands(text);
    }
  }

  function _getJsCommands() {
    var text = JSON.stringify(commandQueue);
    commandQueue = [];
    return text;
  }

  // Batches are data: parsed as JSON, never run as script; anything but an array is dropped.
  function _parseCommands(text) {
    try {
      var commands = JSON.parse(text);
      return Array.isArray(commands) ? commands : [];
    } catch (error) {
      return [];
    }
  }

  function _handleCommands(text) {
    var commands = _parseCommands(text);
    for (var i = 0; i < commands.length; i++) {
      _handleCommand(commands[i]);
    }
  }

  function _receiveCommands(strCommands) {
    _handleCommands(strCommands);
  }

  function _checkNativeCommand() {
    var text = AJI.getNativeCommands();
    if (text) {
      _handleCommands(text);
    }
  }

  function _handleCommand(command) {
    setTimeout(function () {
      if (!command) {
        return;
      }
      if (command.methodName) {
        var method = mapMethod[command.methodName];
        if (!method) {
          return;
        }
        var callbackId = command.callbackId;
        var respond = function (data) {
          if (callbackId) {
            _sendCommand(_createCommand(null, null, null, callbackId, data));
          }
        };
        var returned = method(command.methodArgs, respond);
        if (returned && callbackId) {
          respond(returned);
        }
      } else if (command.returnCallbackId) {
        var callback = mapCallback[command.returnCallbackId];
        if (callback) {
          callback(command.returnCallbackData);
          delete mapCallback[command.returnCallbackId];
        }
      }
    }, 0);
  }

  window.KZJavascriptBridge = {
    invoke: invoke,
    bindMethod: bindMethod,
    unbindMethod: unbindMethod,
    getJsBindMethodNames: getJsBindMethodNames,
    getNativeBindMethodNames: getNativeBindMethodNames,
    _checkNativeCommand: _checkNativeCommand,
    _getJsCommands: _getJsCommands,
    _receiveCommands: _receiveCommands
  };

  function _init() {
    bindMethod(METHOD_GET_JS_BIND_METHOD_NAMES, function (args, callback) {
      callback(getJsBindMethodNames());
    });
    if (typeof onBridgeReady === 'function') {
      onBridgeReady();
    }
    var readyEvent = document.createEvent('HTMLEvents');
    readyEvent.initEvent(METHOD_ON_JS_BRIDGE_READY, false, true);
    document.dispatchEvent(readyEvent);
    invoke(METHOD_ON_JS_BRIDGE_READY);
  }

  _init();
})();
